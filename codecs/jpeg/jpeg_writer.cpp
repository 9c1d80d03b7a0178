#include "codecs/jpeg/jpeg_writer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_compress_session.h"
#include "codecs/jpeg/jpeg_row_fetch.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

constexpr int kColorComponents = 3;
constexpr int kGrayComponents = 1;

// The stream the library writes into: a memory stream itself, else own.
MemoryStream& TargetInMemory(Stream& stream, std::unique_ptr<MemoryStream>& own) {
  if (auto* memory = dynamic_cast<MemoryStream*>(&stream)) return *memory;
  own = std::make_unique<MemoryStream>();
  return *own;
}

}  // namespace

void JpegWriter::SetQuality(int quality) {
  quality_ = static_cast<uint8_t>(std::clamp(quality, 0, static_cast<int>(std::numeric_limits<uint8_t>::max())));
}

void JpegWriter::InternalWrite(Stream& stream, AbstractImage& image) {
  std::unique_ptr<MemoryStream> own;
  MemoryStream& target = TargetInMemory(stream, own);

  JpegCompressSession session(target);
  jpeg_compress_struct& info = session.Info();
  info.image_width = static_cast<JDIMENSION>(image.Width());
  info.image_height = static_cast<JDIMENSION>(image.Height());
  info.input_components = grayscale_ ? kGrayComponents : kColorComponents;
  info.in_color_space = grayscale_ ? JCS_GRAYSCALE : JCS_RGB;
  const int quality = quality_;
  const bool progressive = progressive_;
  session.Guard([&] {
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) jpeg_simple_progression(&info);
  });

  bool continueFlag = true;
  ReportProgress(phaseStarting, 0, false, Rect{}, std::string(), continueFlag);
  if (!continueFlag) return;

  session.Guard([&] { jpeg_start_compress(&info, TRUE); });
  {
    std::vector<JSAMPLE> row(static_cast<size_t>(info.image_width) * static_cast<size_t>(info.input_components));
    JSAMPROW rows[1] = {row.data()};
    JpegRowFetch fetch(image, grayscale_);
    for (int y = 0; info.next_scanline < info.image_height; ++y) {
      fetch.FillRow(y, row.data());
      JDIMENSION written = 0;
      session.Guard([&] { written = jpeg_write_scanlines(&info, rows, 1); });
      if (written == 0) break;
    }
  }
  session.Guard([&] { jpeg_finish_compress(&info); });
  ReportProgress(phaseEnding, 100, false, Rect{}, std::string(), continueFlag);

  if (own) stream.CopyFrom(*own, 0);
}

}  // namespace talvik
