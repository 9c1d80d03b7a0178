/*
 * Carries an animation from its frame reader to the result's encoder, one frame at a time. Rows of
 * each composed canvas are pulled through an optional crop into the resampler and pushed through
 * the framing into one reused RGBA buffer, which the encoder takes whole. The encoder has to be
 * started before the first frame and finished after the last.
 */
#include "road/animation_road.h"

#include <cstring>
#include <optional>
#include <stdexcept>
#include <vector>

#include "imaging/exception.h"
#include "imaging/resample/row_resampler.h"
#include "road/cropped_rows.h"
#include "road/output_base_name.h"
#include "road/result_framing.h"

namespace talvik {

namespace {

// A composed canvas, row by row.
class CanvasRows : public RowSource {
public:
  CanvasRows(const uint8_t* canvas, const RowLayout& layout) : canvas_(canvas), layout_(layout) {}
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override {
    // Moves on one row per call without checking the height, so each frame needs a CanvasRows of
    // its own.
    std::memcpy(row, canvas_ + size_t{next_++} * layout_.RowBytes(), layout_.RowBytes());
  }

private:
  const uint8_t* canvas_;
  RowLayout layout_;
  uint32_t next_ = 0;
};

// A result frame's rows gathered as RGBA, for the encoder.
class FrameRows : public RowSink {
public:
  explicit FrameRows(const RowLayout& layout) : layout_(layout), pixels_(size_t{layout.width} * layout.height * 4) {
    // The buffer holds four bytes a pixel; rows of 16-bit samples would run past its end.
    if (layout.sampleBytes != 1 || layout.channels != kRgbaChannels)
      throw std::logic_error("an animation's frames are RGBA bytes");
  }
  void WriteRow(const uint8_t* row) override {
    std::memcpy(pixels_.data() + filled_, row, layout_.RowBytes());
    filled_ += layout_.RowBytes();
  }
  const uint8_t* Pixels() const { return pixels_.data(); }
  // Old pixels stay until overwritten, so each frame has to write all its rows.
  void Reset() { filled_ = 0; }

private:
  RowLayout layout_;
  std::vector<uint8_t> pixels_;
  size_t filled_ = 0;
};

}  // namespace

void AnimateToMemory(const ResizeRequest& request, SourceFile& source, const FilePlan& plan, EncodedResult& result) {
  FrameSource& frames = *source.Frames();
  const FormatDescription& format = *plan.resultFormat;
  const RowLayout canvas{frames.Width(), frames.Height(), kRgbaChannels, 1};
  RowLayout window = canvas;
  window.width = static_cast<uint32_t>(plan.window.width);
  window.height = static_cast<uint32_t>(plan.window.height);
  const auto width = static_cast<uint32_t>(plan.picture.width);
  const auto height = static_cast<uint32_t>(plan.picture.height);
  // With no change of size, nearest picks each pixel itself and the requested filter is left
  // unused.
  const bool sameSize = width == window.width && height == window.height;
  RowResampler resampler(window, width, height, sameSize ? ResampleFilter::Nearest : request.filter,
                         ResampleOptions{request.linearLight});
  // This framing serves only to learn the result's size, which the buffer and the encoder need
  // before any frame is read.
  const RowLayout frameLayout = ResultFraming(request, plan, resampler.TargetLayout()).ResultLayout();
  FrameRows frame(frameLayout);
  std::unique_ptr<FrameEncoder> encoder = format.createFrameEncoder(EncodeSettingsOf(request));
  encoder->Start(frameLayout.width, frameLayout.height, frames.LoopCount(), result.bytes);
  for (uint32_t i = 0; i < frames.FrameCount(); ++i) {
    uint32_t durationMs = 0;
    // Rows are read straight from the reader's canvas, so they must be used up before the next
    // NextFrame call.
    CanvasRows rows(frames.NextFrame(durationMs), canvas);
    std::optional<CroppedRows> cropped;
    // A window inside the canvas and of equal size can only start at its corner, so comparing
    // sizes is enough.
    if (window.width != canvas.width || window.height != canvas.height) cropped.emplace(rows, plan.window);
    ResultFraming framing(request, plan, resampler.TargetLayout());
    frame.Reset();
    resampler.Run(cropped ? static_cast<RowSource&>(*cropped) : rows, framing.Start(frame));
    framing.Finish();
    encoder->AddFrame(frame.Pixels(), durationMs);
  }
  encoder->Finish();
  result.warnings = source.Rows().Info().warnings;
  // Thrown after the encoder has finished, so result.bytes may already be filled.
  if (request.thumbnail.strict && !result.warnings.empty()) throw Exception(result.warnings.front());
  result.baseName = OutputBaseName(request.entry, request.newName);
  result.extension = format.extensions.front();
}

}  // namespace talvik
