// What a TIFF result carries of an EXIF block. A TIFF file is itself the
// structure an EXIF block is made of, so the block is not embedded whole:
// its first directory's orientation and descriptive texts become the
// file's own tags, and the Exif and GPS directories it points to are
// written out anew, entry by entry and little-endian, for the file's first
// directory to point to. The stored thumbnail and any further directories
// are left out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "imaging/exif_block.h"

namespace talvik {

struct TiffExifParts {
  int orientation = 1;  // the first directory's, 1 when it has none
  // Texts of the first directory that TIFF's own tags hold (the picture's
  // description, make, model, software, date and time, artist, copyright),
  // each up to its first NUL.
  std::vector<std::pair<uint16_t, std::string>> texts;
  // The Exif and GPS directories, each by the tag that points to it; only
  // those with entries.
  std::vector<std::pair<uint16_t, std::vector<ExifEntry>>> directories;
};

TiffExifParts SplitExifBlock(std::span<const uint8_t> block);

// The directory's bytes as it is to stand at `offset` (even) of a
// little-endian TIFF file: its entries in the order of their tags (the
// first of a tag kept), a next-directory offset of 0, and the values that
// do not fit in their entries after it.
std::vector<uint8_t> LittleEndianDirectory(std::vector<ExifEntry> entries, uint64_t offset);

}  // namespace talvik
