/*
 * Makes inputs for the hostile-file tests and runs them through the decoders. Seeds are read from
 * disk afresh on each call, so a caller may damage its copy freely. PNG files are built chunk by
 * chunk with matching checksums. Bytes then go either to a whole-picture load or to a row-by-row
 * decode.
 */
#include "tests/hostile/hostile_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>

#include "codecs/format_registry.h"
#include "imaging/big_endian.h"
#include "codecs/png/png_constants.h"
#include "road/file_type.h"
#include "platform/picture.h"
#include "tests/support/temp_folder.h"
#include "tools/fuzz/stream_contract.h"

namespace talvik::testing {

namespace {

namespace fs = std::filesystem;

// The comparison is case-sensitive, and whatever is neither .bmp nor .png counts as JPEG.
FileType TypeOfExtension(const std::string& extension) {
  if (extension == ".bmp") return FileType::Bmp;
  if (extension == ".png") return FileType::Png;
  return FileType::Jpeg;
}

}  // namespace

std::vector<SeedFile> FuzzSeedFiles() {
  std::vector<SeedFile> seeds;
  std::vector<const char*> formats = {"bmp", "png"};
  if (FormatNamed("JPEG") != nullptr) formats.push_back("jpeg");
  for (const char* format : formats)
    for (const auto& entry : fs::directory_iterator(fs::path(TALVIK_FUZZ_SEEDS_DIR) / format)) {
      const std::string bytes = ReadFileBytes(entry.path());
      seeds.push_back({entry.path().filename().string(), TypeOfExtension(entry.path().extension().string()),
                       Bytes(bytes.begin(), bytes.end())});
    }
  // Directory order is unspecified; sorting by name makes the order repeatable.
  std::sort(seeds.begin(), seeds.end(), [](const SeedFile& a, const SeedFile& b) { return a.name < b.name; });
  return seeds;
}

SeedFile SeedNamed(const std::string& name) {
  for (SeedFile& seed : FuzzSeedFiles())
    if (seed.name == name) return seed;
  // Records the failure without stopping the test: the caller goes on with an empty seed.
  ADD_FAILURE() << "no seed file " << name;
  return {};
}

Bytes PngChunkOf(const char* code, const Bytes& data) {
  Bytes chunk(kChunkHeadLength);
  WriteBigEndian32(chunk.data(), static_cast<uint32_t>(data.size()));
  PngChunkCode name;
  // Reads exactly name.size() characters, so the code must be at least that long.
  std::copy_n(code, name.size(), name.begin());
  std::copy(name.begin(), name.end(), chunk.begin() + 4);
  chunk.insert(chunk.end(), data.begin(), data.end());
  chunk.resize(chunk.size() + kChunkCrcLength);
  // The CRC covers the code and data but not the length field. Thirteen data bytes make a chunk of
  // 8 + 13 + 4 = 25.
  WriteBigEndian32(chunk.data() + kChunkHeadLength + data.size(), PngCrc(name, data.data(), data.size()));
  return chunk;
}

Bytes PngFileOf(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, const std::vector<Bytes>& chunks) {
  // Zero-filled, so the compression, filter and interlace fields, not set below, stay 0.
  Bytes header(png_header::kLength);
  WriteBigEndian32(header.data() + png_header::kWidthOffset, width);
  WriteBigEndian32(header.data() + png_header::kHeightOffset, height);
  header[png_header::kBitDepthOffset] = bitDepth;
  header[png_header::kColorTypeOffset] = colorType;
  Bytes file(PngSignature.begin(), PngSignature.end());
  const Bytes ihdr = PngChunkOf("IHDR", header);
  file.insert(file.end(), ihdr.begin(), ihdr.end());
  for (const Bytes& chunk : chunks) file.insert(file.end(), chunk.begin(), chunk.end());
  const Bytes iend = PngChunkOf("IEND", {});
  file.insert(file.end(), iend.begin(), iend.end());
  return file;
}

LoadOutcome LoadAs(FileType type, const Bytes& bytes) {
  auto graphic = CreateGraphicForType(type);
  return LoadBytes(*graphic, bytes.data(), bytes.size());
}

LoadOutcome StreamAs(FileType type, const Bytes& bytes, size_t turn) {
  if (type == FileType::Bmp) return {};
  const std::vector<unsigned>& scales = FormatOfType(type).shrinkDenominators;
  // The check for an empty list also avoids a modulo by zero; with four scales, turn 6 picks index
  // 2.
  return StreamRows(FormatOfType(type), bytes.data(), bytes.size(), scales.empty() ? 1 : scales[turn % scales.size()]);
}

}  // namespace talvik::testing
