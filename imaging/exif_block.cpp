#include "imaging/exif_block.h"

#include <algorithm>
#include <optional>

#include "imaging/big_endian.h"
#include "imaging/bits_per_byte.h"
#include "imaging/orientation.h"

namespace talvik {

namespace {

constexpr uint16_t kLittleEndianMark = 0x4949;  // "II"
constexpr uint16_t kBigEndianMark = 0x4D4D;     // "MM"
constexpr uint16_t kTiffMagic = 42;
// Within the TIFF header: byte order, magic number, offset of the first directory.
constexpr uint64_t kMagicOffset = 2;
constexpr uint64_t kFirstDirectoryOffset = 4;
// A directory is a 16-bit entry count, entries of 12 bytes (tag, type,
// count, and a value that fits in 4 bytes held in place) and the 32-bit
// offset of the next directory.
constexpr uint64_t kEntryCountSize = 2;
constexpr uint64_t kEntrySize = 12;
constexpr uint64_t kNextOffsetSize = 4;
constexpr uint64_t kEntryTypeOffset = 2;
constexpr uint64_t kEntryCountOffset = 4;
constexpr uint64_t kEntryValueOffset = 8;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr uint16_t kLongType = 4;
constexpr uint16_t kIfdType = 13;
constexpr uint16_t kInteroperabilityDirectoryTag = 0xA005;
constexpr uint64_t kInPlaceValueBytes = 4;
constexpr unsigned kHalfWordBits = 16;

// The block read and written in its own byte order. Every access checks its
// bounds; reads past the end answer nothing and writes there do nothing.
// Byte is const for a block that is only read.
template <typename Byte>
class TiffBytes {
public:
  explicit TiffBytes(std::span<Byte> bytes) : bytes_(bytes) {}

  // Reads the byte-order mark and the magic number; false for neither mark.
  bool ReadHeader() {
    const std::optional<uint16_t> mark = Read16(0);  // both marks read the same either way
    if (!mark || (*mark != kLittleEndianMark && *mark != kBigEndianMark)) return false;
    bigEndian_ = *mark == kBigEndianMark;
    return Read16(kMagicOffset) == kTiffMagic;
  }

  bool Holds(uint64_t offset, uint64_t count) const {
    return offset <= bytes_.size() && bytes_.size() - offset >= count;
  }

  std::optional<uint16_t> Read16(uint64_t offset) const {
    if (!Holds(offset, 2)) return std::nullopt;
    const Byte* p = bytes_.data() + offset;
    return static_cast<uint16_t>(bigEndian_ ? (p[0] << kBitsPerByte) | p[1] : (p[1] << kBitsPerByte) | p[0]);
  }

  std::optional<uint32_t> Read32(uint64_t offset) const {
    const std::optional<uint16_t> first = Read16(offset);
    const std::optional<uint16_t> second = Read16(offset + 2);
    if (!first || !second) return std::nullopt;
    return bigEndian_ ? (uint32_t{*first} << kHalfWordBits) | *second : (uint32_t{*second} << kHalfWordBits) | *first;
  }

  bool BigEndian() const { return bigEndian_; }
  std::span<Byte> Bytes() const { return bytes_; }

  void Write16(uint64_t offset, uint16_t value) {
    if (!Holds(offset, 2)) return;
    const auto high = static_cast<uint8_t>(value >> kBitsPerByte);
    const auto low = static_cast<uint8_t>(value);
    bytes_[offset] = bigEndian_ ? high : low;
    bytes_[offset + 1] = bigEndian_ ? low : high;
  }

  void Write32(uint64_t offset, uint32_t value) {
    const auto high = static_cast<uint16_t>(value >> kHalfWordBits);
    const auto low = static_cast<uint16_t>(value);
    Write16(offset, bigEndian_ ? high : low);
    Write16(offset + 2, bigEndian_ ? low : high);
  }

private:
  std::span<Byte> bytes_;
  bool bigEndian_ = false;
};

uint64_t EntryOffset(uint64_t directory, uint64_t index) { return directory + kEntryCountSize + index * kEntrySize; }

template <typename Byte>
bool IsOrientationEntry(const TiffBytes<Byte>& tiff, uint64_t entry) {
  return tiff.Read16(entry + kEntryTypeOffset) == kShortType && tiff.Read32(entry + kEntryCountOffset) == 1u;
}

// The first directory's offset and entry count, when the header reads.
struct Directory {
  uint64_t offset = 0;
  uint64_t entries = 0;
};

template <typename Byte>
std::optional<Directory> FirstDirectory(const TiffBytes<Byte>& tiff) {
  const std::optional<uint32_t> offset = tiff.Read32(kFirstDirectoryOffset);
  if (!offset) return std::nullopt;
  const std::optional<uint16_t> entries = tiff.Read16(*offset);
  if (!entries) return std::nullopt;
  return Directory{*offset, *entries};
}

// The bytes of one value of a field type (a rational's two longs count as
// two values of 4 bytes for the byte order); 0 for an unknown type.
uint64_t TypeElementBytes(uint16_t type) {
  switch (type) {
    case 1: case 2: case 6: case 7: return 1;  // BYTE, ASCII, SBYTE, UNDEFINED
    case 3: case 8: return 2;                  // SHORT, SSHORT
    case 4: case 9: case 11: case 13: return 4;  // LONG, SLONG, FLOAT, IFD
    case 5: case 10: return 4;                 // RATIONAL, SRATIONAL: pairs of longs
    case 12: return 8;                         // DOUBLE
    default: return 0;
  }
}

uint64_t TypeValueBytes(uint16_t type) { return type == 5 || type == 10 ? 8 : TypeElementBytes(type); }

bool PointsToDirectory(uint16_t tag, uint16_t type) {
  return type == kIfdType || tag == kExifDirectoryTag || tag == kGpsDirectoryTag ||
         tag == kInteroperabilityDirectoryTag;
}

// The entry's value, little-endian, when the block holds all of it.
std::optional<std::vector<uint8_t>> EntryValue(const TiffBytes<const uint8_t>& tiff, uint64_t entry, uint16_t type,
                                               uint32_t count) {
  const uint64_t element = TypeElementBytes(type);
  const uint64_t bytes = uint64_t{count} * TypeValueBytes(type);
  uint64_t at = entry + kEntryValueOffset;
  if (bytes > kInPlaceValueBytes) {
    const std::optional<uint32_t> offset = tiff.Read32(at);
    if (!offset) return std::nullopt;
    at = *offset;
  }
  if (!tiff.Holds(at, bytes)) return std::nullopt;
  std::vector<uint8_t> value(tiff.Bytes().begin() + static_cast<std::ptrdiff_t>(at),
                             tiff.Bytes().begin() + static_cast<std::ptrdiff_t>(at + bytes));
  if (tiff.BigEndian() && element > 1)
    for (uint64_t i = 0; i < bytes; i += element)
      std::reverse(value.begin() + static_cast<std::ptrdiff_t>(i), value.begin() + static_cast<std::ptrdiff_t>(i + element));
  return value;
}

}  // namespace

int ExifBlockOrientation(std::span<const uint8_t> block) {
  TiffBytes tiff(block);
  if (!tiff.ReadHeader()) return kOrientationAsStored;
  const std::optional<Directory> directory = FirstDirectory(tiff);
  if (!directory) return kOrientationAsStored;
  for (uint64_t i = 0; i < directory->entries; ++i) {
    const uint64_t entry = EntryOffset(directory->offset, i);
    const std::optional<uint16_t> tag = tiff.Read16(entry);
    if (!tag) break;  // the directory runs past the block
    if (*tag != kOrientationTag) continue;
    if (!IsOrientationEntry(tiff, entry)) break;
    const std::optional<uint16_t> value = tiff.Read16(entry + kEntryValueOffset);
    return value && IsOrientation(*value) ? *value : kOrientationAsStored;
  }
  return kOrientationAsStored;
}

ExifMend MendExifBlock(std::span<uint8_t> block, bool resetOrientation) {
  TiffBytes tiff(block);
  if (!tiff.ReadHeader()) return ExifMend::Malformed;
  const std::optional<Directory> directory = FirstDirectory(tiff);
  if (!directory) return ExifMend::Malformed;
  const uint64_t next = EntryOffset(directory->offset, directory->entries);
  if (!tiff.Holds(next, kNextOffsetSize)) return ExifMend::Malformed;
  tiff.Write32(next, 0);
  if (!resetOrientation) return ExifMend::Mended;
  for (uint64_t i = 0; i < directory->entries; ++i) {
    const uint64_t entry = EntryOffset(directory->offset, i);
    if (tiff.Read16(entry) == kOrientationTag && IsOrientationEntry(tiff, entry))
      tiff.Write16(entry + kEntryValueOffset, kOrientationAsStored);
  }
  return ExifMend::Mended;
}

}  // namespace talvik

namespace talvik {

std::vector<uint8_t> ExifTiffPart(const std::vector<uint8_t>& item) {
  constexpr size_t kOffsetBytes = 4;
  if (item.size() < kOffsetBytes) return {};
  const uint64_t start = kOffsetBytes + uint64_t{ReadBigEndian32(item.data())};
  if (start >= item.size()) return {};
  return {item.begin() + static_cast<std::ptrdiff_t>(start), item.end()};
}

std::vector<ExifEntry> ReadExifDirectory(std::span<const uint8_t> block, uint16_t pointerTag) {
  std::vector<ExifEntry> entries;
  TiffBytes tiff(block);
  if (!tiff.ReadHeader()) return entries;
  std::optional<Directory> directory = FirstDirectory(tiff);
  if (!directory) return entries;
  if (pointerTag != 0) {
    std::optional<uint32_t> offset;
    for (uint64_t i = 0; i < directory->entries && !offset; ++i) {
      const uint64_t entry = EntryOffset(directory->offset, i);
      const std::optional<uint16_t> tag = tiff.Read16(entry);
      if (!tag) break;
      const std::optional<uint16_t> type = tiff.Read16(entry + kEntryTypeOffset);
      if (*tag == pointerTag && (type == kLongType || type == kIfdType) && tiff.Read32(entry + kEntryCountOffset) == 1u)
        offset = tiff.Read32(entry + kEntryValueOffset);
    }
    const std::optional<uint16_t> count = offset ? tiff.Read16(*offset) : std::nullopt;
    if (!count) return entries;
    directory = Directory{*offset, *count};
  }
  for (uint64_t i = 0; i < directory->entries; ++i) {
    const uint64_t entry = EntryOffset(directory->offset, i);
    const std::optional<uint16_t> tag = tiff.Read16(entry);
    const std::optional<uint16_t> type = tiff.Read16(entry + kEntryTypeOffset);
    const std::optional<uint32_t> count = tiff.Read32(entry + kEntryCountOffset);
    if (!tag || !type || !count) break;  // the directory runs past the block
    if (TypeElementBytes(*type) == 0 || PointsToDirectory(*tag, *type)) continue;
    std::optional<std::vector<uint8_t>> value = EntryValue(tiff, entry, *type, *count);
    if (value) entries.push_back(ExifEntry{*tag, *type, *count, std::move(*value)});
  }
  return entries;
}

}  // namespace talvik
