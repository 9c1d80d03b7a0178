/*
 * Turns a BmpFixture into the bytes of a BMP file. InfoBlock lays out the info header by offset
 * with Put, and Bytes joins it to the file header, palette and pixels, working out the offsets
 * from the actual sizes. Field values are written as given and not checked against each other.
 */
#include "tests/support/bmp_file_builder.h"

#include <algorithm>

namespace talvik::testing {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr size_t kInfoFieldsSize = 40;

// Overwrites in place and grows the buffer when needed; a gap before the offset is filled with
// zeros.
void Put(std::vector<uint8_t>& out, size_t offset, const std::vector<uint8_t>& bytes) {
  if (out.size() < offset + bytes.size()) out.resize(offset + bytes.size());
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(offset));
}

std::vector<uint8_t> InfoBlock(const BmpFixture& f) {
  std::vector<uint8_t> info;
  if (f.headerSize == kCoreHeaderSize) {
    Put(info, 0, LE32(kCoreHeaderSize));
    Put(info, 4, LE16(static_cast<uint16_t>(f.width)));
    Put(info, 6, LE16(static_cast<uint16_t>(f.height)));
    Put(info, 8, LE16(1));
    Put(info, 10, LE16(f.bitCount));
    return info;
  }
  // The block has room for the 40 bytes of standard fields even when headerSize is smaller, while
  // the size field still states headerSize.
  info.resize(std::max<size_t>(f.headerSize, kInfoFieldsSize));
  Put(info, 0, LE32(f.headerSize));
  Put(info, 4, LE32(static_cast<uint32_t>(f.width)));
  Put(info, 8, LE32(static_cast<uint32_t>(f.height)));
  Put(info, 12, LE16(1));
  Put(info, 14, LE16(f.bitCount));
  Put(info, 16, LE32(f.compression));
  Put(info, 32, LE32(f.colorsUsed));
  // With a 40-byte header three masks lengthen the block to 52 bytes; a header of 52 bytes or more
  // already has room for them.
  for (size_t i = 0; i < f.masks.size(); ++i) Put(info, kInfoFieldsSize + 4 * i, LE32(f.masks[i]));
  return info;
}

}  // namespace

std::vector<uint8_t> BmpFixture::Bytes() const {
  const std::vector<uint8_t> info = InfoBlock(*this);
  std::vector<uint8_t> table;
  for (uint32_t entry : palette) {
    table.push_back(static_cast<uint8_t>(entry));
    table.push_back(static_cast<uint8_t>(entry >> 8));
    table.push_back(static_cast<uint8_t>(entry >> 16));
    if (headerSize != kCoreHeaderSize) table.push_back(0);
  }
  const auto pixelStart = static_cast<uint32_t>(kFileHeaderSize + info.size() + table.size());
  // An explicit offset changes only this field: the pixels stay at pixelStart, and the file size
  // is counted from there.
  const uint32_t offset = dataOffset.value_or(pixelStart);
  const auto fileSize = static_cast<uint32_t>(pixelStart + pixels.size());
  return Concat({{'B', 'M'}, LE32(fileSize), LE32(0), LE32(offset), info, table, pixels});
}

std::vector<uint8_t> Lines(const std::vector<std::vector<uint8_t>>& lines) {
  std::vector<uint8_t> out;
  for (const auto& line : lines) {
    out.insert(out.end(), line.begin(), line.end());
    // The outer remainder keeps full lines unpadded: 5 bytes get 3 zeros, 4 bytes get none.
    out.resize(out.size() + (4 - line.size() % 4) % 4, 0);
  }
  return out;
}

}  // namespace talvik::testing
