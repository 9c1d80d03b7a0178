#include "imaging/exif_orientation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "imaging/orientation.h"

namespace talvik {

namespace {

constexpr std::array<uint8_t, 6> kExifHeader{'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t kLittleEndianMark = 0x4949;  // "II"
constexpr uint16_t kBigEndianMark = 0x4D4D;     // "MM"
constexpr uint16_t kTiffMagic = 42;
// Within the TIFF header: byte order, magic number, offset of the first directory.
constexpr size_t kMagicOffset = 2;
constexpr size_t kFirstDirectoryOffset = 4;
// A directory is a 16-bit entry count and entries of 12 bytes: tag, type,
// count and a value that fits in 4 bytes is held in place.
constexpr size_t kEntryCountSize = 2;
constexpr size_t kEntrySize = 12;
constexpr size_t kEntryTypeOffset = 2;
constexpr size_t kEntryCountOffset = 4;
constexpr size_t kEntryValueOffset = 8;
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;

// The TIFF part of the block, read in its own byte order. Every read checks
// its bounds and answers nothing past the end.
class TiffBytes {
public:
  explicit TiffBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  void SetBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }

  std::optional<uint16_t> Read16(uint64_t offset) const {
    if (!Holds(offset, 2)) return std::nullopt;
    const uint8_t* p = bytes_.data() + offset;
    return static_cast<uint16_t>(bigEndian_ ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
  }

  std::optional<uint32_t> Read32(uint64_t offset) const {
    const std::optional<uint16_t> first = Read16(offset);
    const std::optional<uint16_t> second = Read16(offset + 2);
    if (!first || !second) return std::nullopt;
    return bigEndian_ ? (uint32_t{*first} << 16) | *second : (uint32_t{*second} << 16) | *first;
  }

private:
  bool Holds(uint64_t offset, uint64_t count) const {
    return offset <= bytes_.size() && bytes_.size() - offset >= count;
  }

  std::span<const uint8_t> bytes_;
  bool bigEndian_ = false;
};

// The byte order mark; both marks read the same in either order.
bool ReadByteOrder(TiffBytes& tiff) {
  const std::optional<uint16_t> mark = tiff.Read16(0);
  if (!mark || (*mark != kLittleEndianMark && *mark != kBigEndianMark)) return false;
  tiff.SetBigEndian(*mark == kBigEndianMark);
  return tiff.Read16(kMagicOffset) == kTiffMagic;
}

// The value of the first orientation entry of the directory at offset.
std::optional<uint16_t> FindOrientation(const TiffBytes& tiff, uint64_t directory) {
  const std::optional<uint16_t> entries = tiff.Read16(directory);
  if (!entries) return std::nullopt;
  for (uint64_t i = 0; i < *entries; ++i) {
    const uint64_t entry = directory + kEntryCountSize + i * kEntrySize;
    const std::optional<uint16_t> tag = tiff.Read16(entry);
    if (!tag) return std::nullopt;  // the directory runs past the block
    if (*tag != kOrientationTag) continue;
    if (tiff.Read16(entry + kEntryTypeOffset) != kShortType || tiff.Read32(entry + kEntryCountOffset) != 1u)
      return std::nullopt;
    return tiff.Read16(entry + kEntryValueOffset);
  }
  return std::nullopt;
}

}  // namespace

bool IsExifPayload(std::span<const uint8_t> payload) {
  return payload.size() >= kExifHeader.size() && std::equal(kExifHeader.begin(), kExifHeader.end(), payload.begin());
}

int ExifOrientation(std::span<const uint8_t> payload) {
  if (!IsExifPayload(payload)) return kOrientationAsStored;
  TiffBytes tiff(payload.subspan(kExifHeader.size()));
  if (!ReadByteOrder(tiff)) return kOrientationAsStored;
  const std::optional<uint32_t> directory = tiff.Read32(kFirstDirectoryOffset);
  if (!directory) return kOrientationAsStored;
  const std::optional<uint16_t> orientation = FindOrientation(tiff, *directory);
  return orientation && IsOrientation(*orientation) ? *orientation : kOrientationAsStored;
}

}  // namespace talvik
