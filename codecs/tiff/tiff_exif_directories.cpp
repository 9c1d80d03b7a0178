/*
 * Takes an EXIF block apart into what a TIFF file can hold, and lays a directory's entries out
 * again as TIFF bytes. SplitExifBlock gathers the orientation, texts and pointed-to directories;
 * LittleEndianDirectory then serialises one such list. Its bytes hold absolute file offsets, so
 * they are valid only at the offset it was given.
 */
#include "codecs/tiff/tiff_exif_directories.h"

#include <algorithm>

#include "imaging/orientation.h"

namespace talvik {

namespace {

constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr uint16_t kAsciiType = 2;
// ImageDescription, Make, Model, Software, DateTime, Artist, Copyright.
constexpr uint16_t kTextTags[] = {270, 271, 272, 305, 306, 315, 33432};
constexpr size_t kEntryCountBytes = 2;
constexpr size_t kEntryBytes = 12;
constexpr size_t kNextOffsetBytes = 4;
constexpr size_t kInPlaceValueBytes = 4;
constexpr unsigned kByteBits = 8;

void Append16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> kByteBits));
}

void Append32(std::vector<uint8_t>& out, uint32_t value) {
  Append16(out, static_cast<uint16_t>(value));
  // The shift count is 2 * 8 = 16, so 0x00010203 comes out as 03 02 01 00.
  Append16(out, static_cast<uint16_t>(value >> 2 * kByteBits));
}

bool IsTextTag(uint16_t tag) { return std::find(std::begin(kTextTags), std::end(kTextTags), tag) != std::end(kTextTags); }

}  // namespace

TiffExifParts SplitExifBlock(std::span<const uint8_t> block) {
  TiffExifParts parts;
  for (const ExifEntry& entry : ReadExifDirectory(block, 0)) {
    if (entry.tag == kOrientationTag && entry.type == kShortType && entry.count == 1) {
      // The value's bytes are taken low byte first: 06 00 is orientation 6.
      const int value = entry.value[0] | (entry.value[1] << kByteBits);
      if (IsOrientation(value)) parts.orientation = value;
    } else if (entry.type == kAsciiType && IsTextTag(entry.tag)) {
      // Without a NUL the whole value is the text; one that starts with a NUL is empty and left
      // out.
      const auto end = std::find(entry.value.begin(), entry.value.end(), uint8_t{0});
      if (end != entry.value.begin()) parts.texts.emplace_back(entry.tag, std::string(entry.value.begin(), end));
    }
  }
  for (const uint16_t pointer : {kExifDirectoryTag, kGpsDirectoryTag}) {
    std::vector<ExifEntry> entries = ReadExifDirectory(block, pointer);
    if (!entries.empty()) parts.directories.emplace_back(pointer, std::move(entries));
  }
  return parts;
}

std::vector<uint8_t> LittleEndianDirectory(std::vector<ExifEntry> entries, uint64_t offset) {
  // Stable, so that entries sharing a tag keep their given order and unique retains the first.
  std::stable_sort(entries.begin(), entries.end(), [](const ExifEntry& a, const ExifEntry& b) { return a.tag < b.tag; });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const ExifEntry& a, const ExifEntry& b) { return a.tag == b.tag; }),
                entries.end());
  std::vector<uint8_t> out;
  std::vector<uint8_t> values;
  // For offset 1000 and 3 entries the values start at 1000 + 2 + 36 + 4 = 1042. If the first takes
  // 5 bytes, a padding byte follows and the next starts at 1048.
  const uint64_t valuesAt = offset + kEntryCountBytes + entries.size() * kEntryBytes + kNextOffsetBytes;
  Append16(out, static_cast<uint16_t>(entries.size()));
  for (const ExifEntry& entry : entries) {
    Append16(out, entry.tag);
    Append16(out, entry.type);
    Append32(out, entry.count);
    if (entry.value.size() <= kInPlaceValueBytes) {
      // Short values stand at the front of the field with zeros after them: a SHORT of 6 becomes
      // 06 00 00 00.
      out.insert(out.end(), entry.value.begin(), entry.value.end());
      out.resize(out.size() + kInPlaceValueBytes - entry.value.size(), 0);
      continue;
    }
    // Values start on a word boundary, as TIFF asks.
    if (values.size() % 2 != 0) values.push_back(0);
    Append32(out, static_cast<uint32_t>(valuesAt + values.size()));
    values.insert(values.end(), entry.value.begin(), entry.value.end());
  }
  Append32(out, 0);
  out.insert(out.end(), values.begin(), values.end());
  return out;
}

}  // namespace talvik
