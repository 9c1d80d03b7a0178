// Metadata blocks as JPEG markers: EXIF as APP1 "Exif\0\0" and its TIFF
// bytes, XMP as APP1 with the XMP namespace before the packet, comments as
// COM. Text chunks of other formats reach JPEG as comments (the road turns
// them into such) and are not written here.
#pragma once

#include <vector>

#include "codecs/jpeg/jpeg_compression.h"
#include "imaging/metadata_block.h"

namespace talvik {

// Whether the block is written as a marker and fits one.
bool JpegHoldsBlock(const MetadataBlock& block);

// Writes the blocks JpegHoldsBlock takes, in their order, after the header.
void WriteJpegMetadata(JpegCompression& compression, const std::vector<MetadataBlock>& blocks);

}  // namespace talvik
