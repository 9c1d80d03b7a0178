#include "tools/fuzz/decode_budget.h"

#include <memory>

#include "codecs/bmp/bmp_reader.h"
#include "codecs/format_registry.h"
#include "codecs/png/png_reader.h"
#include "road/file_type.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

uint64_t PeekedPixels(ImageReader& reader, const uint8_t* data, size_t size) {
  MemoryStream stream;
  stream.Assign(data, size);
  try {
    const Point declared = reader.PeekImageSize(stream);
    if (declared.x <= 0 || declared.y <= 0) return 0;
    return static_cast<uint64_t>(declared.x) * static_cast<uint64_t>(declared.y);
  } catch (const Exception&) {
    return 0;
  }
}

// A JPEG source reads no more than the file's header when it is opened.
uint64_t JpegDeclaredPixels(const uint8_t* data, size_t size) {
  const FormatDescription* jpeg = FormatNamed("JPEG");
  if (jpeg == nullptr) return 0;  // a build without the JPEG codec refuses JPEG files unread
  MemoryStream stream;
  stream.Assign(data, size);
  try {
    const std::unique_ptr<ImageSource> source = jpeg->openSource(stream);
    return uint64_t{source->StoredWidth()} * source->StoredHeight();
  } catch (const Exception&) {
    return 0;
  }
}

}  // namespace

uint64_t DeclaredPixels(FileType type, const uint8_t* data, size_t size) {
  switch (type) {
    case FileType::Bmp: {
      BmpReader reader;
      return PeekedPixels(reader, data, size);
    }
    case FileType::Png: {
      PngReader reader;
      return PeekedPixels(reader, data, size);
    }
    default:
      return JpegDeclaredPixels(data, size);
  }
}

bool OverDecodeBudget(FileType type, const uint8_t* data, size_t size) {
  const uint64_t pixels = DeclaredPixels(type, data, size);
  return pixels > kFuzzMaxDecodedPixels && pixels <= kMaxPixelsAnyReaderAdmits;
}

}  // namespace talvik
