/*
 * Assembles PNG files from byte vectors and takes them apart again. A file is the signature, a
 * header chunk, the caller's middle chunks and an end chunk, each chunk framed by its length and a
 * CRC. The parts are joined as given and never checked against each other, so a caller can build
 * inconsistent files. Two walkers step over the same framing, one to restamp CRCs in place and one
 * to list chunks.
 */
#include "tests/support/png_file_builder.h"

#include <zlib.h>

#include <stdexcept>

namespace talvik::testing {

namespace {

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

uint32_t ZlibCrc(const uint8_t* codeAndData, size_t count) {
  return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), codeAndData, static_cast<uInt>(count)));
}

}  // namespace

Bytes Signature() { return Bytes{137, 80, 78, 71, 13, 10, 26, 10}; }

// The length field counts the data only, while the CRC also covers the four code bytes.
Bytes Chunk(const std::string& code, const Bytes& data) {
  Bytes codeAndData(code.begin(), code.end());
  codeAndData.insert(codeAndData.end(), data.begin(), data.end());
  return Concat({BigEndian32(static_cast<uint32_t>(data.size())), codeAndData,
                 BigEndian32(ZlibCrc(codeAndData.data(), codeAndData.size()))});
}

Bytes IhdrData(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, uint8_t interlace) {
  return Concat({BigEndian32(width), BigEndian32(height), Bytes{bitDepth, colorType, 0, 0, interlace}});
}

Bytes Ihdr(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, uint8_t interlace) {
  return Chunk("IHDR", IhdrData(width, height, bitDepth, colorType, interlace));
}

Bytes Iend() { return Chunk("IEND", {}); }

Bytes Zlib(const Bytes& raw, int level) {
  // compressBound gives the worst case, so the output always fits. size goes into compress2 as the
  // capacity and comes back as the length used, hence the resize.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK)
    throw std::runtime_error("compress2 failed");
  out.resize(size);
  return out;
}

Bytes FilteredRows(const std::vector<Bytes>& rows, uint8_t filter) {
  Bytes all;
  for (const Bytes& row : rows) {
    // The filter byte is only a label: the row is copied unchanged, so for a filter other than 0
    // it must already hold filtered bytes.
    all.push_back(filter);
    all.insert(all.end(), row.begin(), row.end());
  }
  return all;
}

Bytes PngFile(const Bytes& ihdr, const std::vector<Bytes>& middle) {
  Bytes file = Concat({Signature(), ihdr});
  for (const Bytes& chunk : middle) file.insert(file.end(), chunk.begin(), chunk.end());
  const Bytes end = Iend();
  file.insert(file.end(), end.begin(), end.end());
  return file;
}

void FixCrcs(Bytes& file) {
  size_t pos = Signature().size();
  while (pos + 12 <= file.size()) {
    const uint32_t length = ReadBigEndian32(file.data() + pos);
    // The loop condition keeps this subtraction from wrapping. A 13-byte IHDR at 8 has its CRC
    // over bytes 12 to 28, stored at 29, and the next chunk at 33.
    if (length > file.size() - pos - 12) return;
    const Bytes crc = BigEndian32(ZlibCrc(file.data() + pos + 4, length + 4));
    std::copy(crc.begin(), crc.end(), file.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length));
    pos += 12 + length;
  }
}

std::vector<ChunkInfo> ListChunks(const Bytes& file) {
  std::vector<ChunkInfo> chunks;
  size_t pos = Signature().size();
  while (pos + 12 <= file.size()) {
    const uint32_t length = ReadBigEndian32(file.data() + pos);
    if (length > file.size() - pos - 12) break;
    ChunkInfo info;
    info.code.assign(file.begin() + static_cast<std::ptrdiff_t>(pos + 4), file.begin() + static_cast<std::ptrdiff_t>(pos + 8));
    info.data.assign(file.begin() + static_cast<std::ptrdiff_t>(pos + 8),
                     file.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length));
    // A wrong CRC is recorded and the walk goes on, so damaged chunks are listed too.
    info.crcValid = ReadBigEndian32(file.data() + pos + 8 + length) == ZlibCrc(file.data() + pos + 4, length + 4);
    chunks.push_back(std::move(info));
    pos += 12 + length;
  }
  return chunks;
}

namespace {

struct Adam7Pass {
  uint32_t startX, startY, stepX, stepY;
};
constexpr Adam7Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

}  // namespace

uint8_t InterlacedGrayLevel(uint32_t x, uint32_t y) { return static_cast<uint8_t>(x * 29 + y * 7 + 3); }

Bytes InterlacedGray(uint32_t width, uint32_t height) {
  Bytes data;
  for (const Adam7Pass& pass : kAdam7) {
    // Without this skip a pass with no columns would still emit a filter byte per row. At width 1
    // the passes starting at x = 4, 2 and 1 drop out.
    if (pass.startX >= width) continue;
    for (uint32_t y = pass.startY; y < height; y += pass.stepY) {
      data.push_back(0);
      for (uint32_t x = pass.startX; x < width; x += pass.stepX) data.push_back(InterlacedGrayLevel(x, y));
    }
  }
  return PngFile(Ihdr(width, height, 8, 0, 1), {Chunk("IDAT", Zlib(data))});
}

}  // namespace talvik::testing
