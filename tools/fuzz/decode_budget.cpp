/*
 * Works out how many pixels some bytes declare, without decoding them, and tests that number
 * against the two bounds from the header. BMP and PNG go through their readers' PeekImageSize;
 * other formats are opened as a source and asked for the stored size. Both ways turn an Exception
 * into 0, which is never over the budget, so bytes without a readable size still reach the code
 * under test.
 */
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
    // Must come before the casts: a side of -1 would turn into a huge unsigned number.
    if (declared.x <= 0 || declared.y <= 0) return 0;
    return static_cast<uint64_t>(declared.x) * static_cast<uint64_t>(declared.y);
  } catch (const Exception&) {
    return 0;
  }
}

uint64_t OpenedSourcePixels(const FormatDescription& format, const uint8_t* data, size_t size) {
  MemoryStream stream;
  stream.Assign(data, size);
  try {
    const std::unique_ptr<ImageSource> source = format.openSource(stream);
    return uint64_t{source->StoredWidth()} * source->StoredHeight();
  } catch (const Exception&) {
    return 0;
  }
}

// Over means 65537 to 2^30 pixels: 256 x 256 passes, and so does 2^30 + 1.
bool OverBudget(uint64_t pixels) { return pixels > kFuzzMaxDecodedPixels && pixels <= kMaxPixelsAnyReaderAdmits; }

// A JPEG source reads no more than the file's header when it is opened.
uint64_t JpegDeclaredPixels(const uint8_t* data, size_t size) {
  const FormatDescription* jpeg = FormatNamed("JPEG");
  if (jpeg == nullptr) return 0;  // a build without the JPEG codec refuses JPEG files unread
  return OpenedSourcePixels(*jpeg, data, size);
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
    // Every type other than BMP and PNG is measured as JPEG.
    default:
      return JpegDeclaredPixels(data, size);
  }
}

bool OverDecodeBudget(FileType type, const uint8_t* data, size_t size) {
  return OverBudget(DeclaredPixels(type, data, size));
}

bool OverDecodeBudget(const FormatDescription& format, const uint8_t* data, size_t size) {
  return OverBudget(OpenedSourcePixels(format, data, size));
}

}  // namespace talvik
