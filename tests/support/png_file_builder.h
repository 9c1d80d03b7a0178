// Builds PNG files byte by byte for tests, with zlib's own CRC-32 and deflate
// so that the codec under test is not its own reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

Bytes Signature();
// A chunk with a correct CRC; code is four characters.
Bytes Chunk(const std::string& code, const Bytes& data);
Bytes IhdrData(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, uint8_t interlace = 0);
Bytes Ihdr(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, uint8_t interlace = 0);
Bytes Iend();
Bytes Zlib(const Bytes& raw, int level = 6);

// Rows of raw bytes, each already prefixed with its filter type.
Bytes FilteredRows(const std::vector<Bytes>& rows, uint8_t filter = 0);

// An 8-bit gray Adam7 file written pass by pass, with no bytes for empty
// passes; pixel (x, y) has level InterlacedGrayLevel(x, y).
Bytes InterlacedGray(uint32_t width, uint32_t height);
uint8_t InterlacedGrayLevel(uint32_t x, uint32_t y);

// Signature, IHDR, the given middle chunks, IEND.
Bytes PngFile(const Bytes& ihdr, const std::vector<Bytes>& middle);

// Recomputes the CRC of every chunk of a file (stops at a chunk that runs
// past the end), so that corrupted content reaches the decoder.
void FixCrcs(Bytes& file);

struct ChunkInfo {
  std::string code;
  Bytes data;
  bool crcValid = false;
};
// The chunks of a well-formed file in order.
std::vector<ChunkInfo> ListChunks(const Bytes& file);

}  // namespace talvik::testing
