// libFuzzer target: any bytes as a metadata block. Read as EXIF (its
// orientation, and mended in a buffer of exactly its size), as an XMP
// packet whose orientation is set upright, and handed over as every kind of
// block to each format that carries metadata. The markers and chunks that
// carry these blocks in files are reached by the JPEG and PNG targets.
#include <memory>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/exif_block.h"
#include "road/metadata_handover.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvik::ExifBlockOrientation({data, size});
  for (const bool reset : {false, true}) {
    auto exact = std::make_unique<uint8_t[]>(size);
    std::copy(data, data + size, exact.get());
    talvik::MendExifBlock({exact.get(), size}, reset);
  }
  const std::vector<uint8_t> bytes(data, data + size);
  talvik::XmpWithOrientationReset(bytes);

  talvik::SourceInfo info;
  using Kind = talvik::MetadataBlock::Kind;
  for (const Kind kind : {Kind::Exif, Kind::Xmp, Kind::Comment, Kind::Text})
    info.metadata.push_back({kind, kind == Kind::Text ? "Title" : "", bytes});
  for (const char* format : {"JPEG", "PNG", "BMP"}) {
    const talvik::FormatDescription* description = talvik::FormatNamed(format);
    if (description != nullptr) talvik::HandOverMetadata(info, *description, (size & 1) != 0);
  }
  return 0;
}
