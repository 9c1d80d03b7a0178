// Valid files to damage, and the load of damaged bytes through the picture
// class their type names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/image_files.h"
#include "tools/fuzz/load_contract.h"

namespace talvik::testing {

using Bytes = std::vector<uint8_t>;

struct SeedFile {
  std::string name;  // file name, e.g. "rle8.bmp"
  FileType type = FileType::Bmp;
  Bytes bytes;
};

// The fuzz targets' committed seed files of the formats this build reads.
std::vector<SeedFile> FuzzSeedFiles();

// One seed by its file name; fails the test when it is missing.
SeedFile SeedNamed(const std::string& name);

// A PNG chunk: length, code, data and a correct CRC.
Bytes PngChunkOf(const char* code, const Bytes& data);
// A PNG file: signature, IHDR of the given fields (no interlace), the chunks
// in their order, IEND.
Bytes PngFileOf(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, const std::vector<Bytes>& chunks);

// Loads the bytes through a fresh picture of the type's class.
LoadOutcome LoadAs(FileType type, const Bytes& bytes);

// Reads PNG and JPEG bytes row by row through the type's streaming decoder,
// a JPEG file at the scale (1/1, 1/2, 1/4, 1/8) that turn picks; BMP files
// have none and count as read.
LoadOutcome StreamAs(FileType type, const Bytes& bytes, size_t turn);

}  // namespace talvik::testing
