// The metadata step of the thumbnail road: which of the source's metadata
// blocks its result carries, and what changes in them because the result
// is a new picture. EXIF goes whole, its first directory no longer linked to
// the stored thumbnail (which shows the old picture) and, when the pixels
// were turned upright, its orientation set to 1, as is XMP's. Text follows
// the result's format: a JPEG comment becomes a PNG text chunk "Comment",
// a PNG text chunk a JPEG comment "keyword: text". Blocks the format cannot
// hold, or that are too large for it, are left out; damaged EXIF and too
// large blocks with a warning.
#pragma once

#include <string>
#include <vector>

#include "codecs/format_description.h"
#include "imaging/image_source.h"

namespace talvik {

struct HandedMetadata {
  std::vector<MetadataBlock> blocks;
  std::vector<std::string> warnings;
};

// The blocks for a result in format, from the source's info; turnedUpright:
// the source's orientation was applied to the pixels. The orientation is
// also reset where the source's reader turned the rows itself.
HandedMetadata HandOverMetadata(const SourceInfo& source, const FormatDescription& format, bool turnedUpright);

// The XMP packet with each tiff:Orientation value (attribute or element)
// set to 1.
std::vector<uint8_t> XmpWithOrientationReset(const std::vector<uint8_t>& packet);

}  // namespace talvik
