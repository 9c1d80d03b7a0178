// What an image's handle tells besides its pixels: its colour (an ICC
// profile, or nclx code points) and its EXIF and XMP blocks. All of it is
// the file's and bounded before it is copied; a block that does not parse is
// left out with a warning.
#pragma once

#include <libheif/heif.h>

#include "imaging/image_source.h"

namespace talvik {

// The largest ICC profile or metadata block taken from a file, and the most
// blocks: far beyond any real picture's.
constexpr size_t kMaxHeifMetadataBytes = size_t{16} << 20;
constexpr int kMaxHeifMetadataBlocks = 64;

ColourDescription HeifColourOf(const heif_image_handle& handle, std::vector<std::string>& warnings);

// The EXIF blocks (from the TIFF header on: the offset before it is
// skipped) and the XMP packets, in the file's order.
std::vector<MetadataBlock> HeifMetadataOf(const heif_image_handle& handle, std::vector<std::string>& warnings);

}  // namespace talvik
