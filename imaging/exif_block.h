// Reading and mending an EXIF block (the TIFF structure from its byte-order
// mark on) without trusting it: every offset, count and length is checked
// against the block, so nothing outside it is read or written. Only the
// first directory (IFD0) is looked at; no offset chain is followed, so a
// block whose offsets loop cannot hang the walk.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace talvik {

// The orientation (1 to 8, see imaging/orientation.h) of the block's first
// directory: its first entry with tag 0x0112, type SHORT and count 1. A
// directory cut short is read as far as it goes. Answers 1 when the block
// is malformed or holds no such entry or another value.
int ExifBlockOrientation(std::span<const uint8_t> tiff);

// What the mending did.
enum class ExifMend {
  Mended,     // the block was changed as asked (or needed no change)
  Malformed,  // no whole first directory: the block was left as it was
};

// Mends the block in place for a picture that no longer matches it: the
// first directory's next-directory offset becomes 0, which unlinks the
// stored thumbnail (IFD1; its bytes stay, unreferenced), and with
// resetOrientation its orientation entries (tag 0x0112, type SHORT) become 1.
// The block keeps its length.
ExifMend MendExifBlock(std::span<uint8_t> tiff, bool resetOrientation);

// The TIFF structure of an EXIF item or box (HEIF's, JPEG XL's), which
// starts with the big-endian offset from its end to the TIFF header: what
// follows that offset; empty when it points past the item.
std::vector<uint8_t> ExifTiffPart(const std::vector<uint8_t>& item);

// Tags of the first directory that point to directories of their own.
constexpr uint16_t kExifDirectoryTag = 0x8769;
constexpr uint16_t kGpsDirectoryTag = 0x8825;

// One entry of a directory, its value copied out of the block.
struct ExifEntry {
  uint16_t tag = 0;
  uint16_t type = 0;    // TIFF's field type, 1 (BYTE) to 13 (IFD)
  uint32_t count = 0;   // of values of the type
  std::vector<uint8_t> value;  // count values, little-endian whatever the block's order
};

// The entries of the first directory (pointerTag 0), or of the directory
// the first directory's pointerTag entry points to, in the block's order.
// Entries of an unknown type, whose value lies outside the block, or that
// point to further directories (which are not followed) are left out; a
// directory cut short is read as far as it goes; nothing for a malformed
// block.
std::vector<ExifEntry> ReadExifDirectory(std::span<const uint8_t> tiff, uint16_t pointerTag);

}  // namespace talvik
