// Metadata blocks as PNG chunks, written before the image data: EXIF as
// eXIf, XMP as iTXt "XML:com.adobe.xmp", text as tEXt when it has a Latin-1
// form and as iTXt (UTF-8) otherwise. JPEG comments reach PNG as text
// chunks (the road turns them into such) and are not written here.
#pragma once

#include <vector>

#include "imaging/metadata_block.h"
#include "imaging/stream.h"

namespace talvik {

// Whether the block is written as a chunk and fits one.
bool PngHoldsBlock(const MetadataBlock& block);

// Writes the blocks PngHoldsBlock takes, in their order; a text block whose
// keyword is not 1 to 79 Latin-1 characters is left out.
void EmitMetadataChunks(Stream& stream, const std::vector<MetadataBlock>& blocks);

}  // namespace talvik
