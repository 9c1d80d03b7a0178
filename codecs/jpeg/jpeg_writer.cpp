/*
 * Compresses a whole image in one call. The library's output goes to a memory stream, either the
 * caller's own or a temporary one. Rows are fetched one at a time into a single buffer, and a
 * temporary file is copied to the caller's stream only once it is finished.
 */
#include "codecs/jpeg/jpeg_writer.h"

#include <memory>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_compression.h"
#include "codecs/jpeg/jpeg_row_fetch.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

// The stream the library writes into: a memory stream itself, else own.
MemoryStream& TargetInMemory(Stream& stream, std::unique_ptr<MemoryStream>& own) {
  if (auto* memory = dynamic_cast<MemoryStream*>(&stream)) return *memory;
  own = std::make_unique<MemoryStream>();
  return *own;
}

}  // namespace

// The clamp comes before the narrowing cast, which would otherwise wrap: 256 would become 0.
void JpegWriter::SetQuality(int quality) { quality_ = static_cast<uint8_t>(ClampJpegQuality(quality)); }

void JpegWriter::InternalWrite(Stream& stream, AbstractImage& image) {
  std::unique_ptr<MemoryStream> own;
  MemoryStream& target = TargetInMemory(stream, own);

  JpegCompressionSettings settings;
  settings.width = static_cast<uint32_t>(image.Width());
  settings.height = static_cast<uint32_t>(image.Height());
  settings.grayscale = grayscale_;
  settings.quality = quality_;
  settings.progressive = progressive_;
  JpegCompression compression(target, settings);

  bool continueFlag = true;
  ReportProgress(ProgressPhase::phaseStarting, 0, false, Rect{}, std::string(), continueFlag);
  // A caller that declines here stops the write before compression starts, and nothing is copied
  // to its stream.
  if (!continueFlag) return;

  compression.Start();
  {
    std::vector<JSAMPLE> row(size_t{settings.width} * settings.Components());
    JpegRowFetch fetch(image, grayscale_);
    for (int y = 0; y < image.Height(); ++y) {
      fetch.FillRow(y, row.data());
      if (!compression.WriteRow(row.data())) break;
    }
  }
  compression.Finish();
  ReportProgress(ProgressPhase::phaseEnding, 100, false, Rect{}, std::string(), continueFlag);

  // This is the first touch of a stream that is not in memory, so an exception or a stop before
  // this point leaves it as it was.
  if (own) stream.CopyFrom(*own, 0);
}

}  // namespace talvik
