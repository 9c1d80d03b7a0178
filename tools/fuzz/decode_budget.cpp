/*
 * Works out how many pixels a file claims by opening its header, through the picture codec where
 * the format has one and through its source of rows otherwise. Fuzz targets ask before decoding
 * and skip a claim that lies above the budget but within the readers' limit.
 */
#include "tools/fuzz/decode_budget.h"

#include <memory>

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

// The picture codec's decoder, or the source of rows, reads no more than the
// header when it is opened.
uint64_t OpenedPixels(const FormatDescription& format, const uint8_t* data, size_t size) {
  MemoryStream stream;
  stream.Assign(data, size);
  try {
    if (const PictureCodec* codec = PictureCodecOf(format)) {
      const std::unique_ptr<PictureDecoder> picture = codec->open(stream);
      // Widened before multiplying, as 65536 x 65536 would wrap to 0 in 32 bits.
      return uint64_t{picture->Width()} * picture->Height();
    }
    const std::unique_ptr<ImageSource> source = format.openSource(stream);
    return uint64_t{source->StoredWidth()} * source->StoredHeight();
  } catch (const Exception&) {
    return 0;
  }
}

}  // namespace

uint64_t DeclaredPixels(const FormatDescription& format, const uint8_t* data, size_t size) {
  return OpenedPixels(format, data, size);
}

bool OverDecodeBudget(const FormatDescription& format, const uint8_t* data, size_t size) {
  const uint64_t pixels = DeclaredPixels(format, data, size);
  return pixels > kFuzzMaxDecodedPixels && pixels <= kMaxPixelsAnyReaderAdmits;
}

}  // namespace talvik
