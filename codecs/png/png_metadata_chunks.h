// The metadata chunks of a PNG file, read by the row decoder as it walks the
// chunks before the image data: eXIf (EXIF from its TIFF header on), tEXt,
// zTXt and iTXt text, and iTXt "XML:com.adobe.xmp" (an XMP packet).
// Compressed text is inflated within what the bound leaves; everything kept
// from one file is at most kMaxSourceMetadataBytes. A chunk that does not
// parse, or does not fit, is left out with a warning.
#pragma once

#include <cstddef>

#include "codecs/png/png_chunk_reader.h"
#include "imaging/image_source.h"

namespace talvik::png {

class MetadataChunks {
public:
  // When the reader's current chunk is a metadata chunk: reads its data and
  // adds what it holds to info (an eXIf chunk's orientation too, the first
  // one's), and answers true. Answers false for any other chunk and reads
  // nothing of it.
  bool Read(PngChunkReader& chunks, SourceInfo& info);

private:
  void Keep(SourceInfo& info, MetadataBlock block);
  void Warn(SourceInfo& info, const char* text);

  size_t keptBytes_ = 0;
  bool exifSeen_ = false;
  bool leftOutWarned_ = false;
  bool damagedWarned_ = false;
};

}  // namespace talvik::png
