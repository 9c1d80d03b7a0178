// Reading and mending an EXIF block (the TIFF structure from its byte-order
// mark on) without trusting it: every offset, count and length is checked
// against the block, so nothing outside it is read or written. Only the
// first directory (IFD0) is looked at; no offset chain is followed, so a
// block whose offsets loop cannot hang the walk.
#pragma once

#include <cstdint>
#include <span>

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

}  // namespace talvik
