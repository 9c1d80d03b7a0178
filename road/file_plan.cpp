#include "road/file_plan.h"

#include <algorithm>
#include <string>

#include "imaging/exception.h"
#include "imaging/threaded_row_sink.h"
#include "imaging/orientation.h"
#include "imaging/size_limits.h"
#include "road/memory_estimate.h"
#include "road/depth_rows.h"
#include "road/output_limits.h"

namespace talvik {

namespace {

// A decoder that shrinks to any size by its own filtering keeps at least
// this many times the result's sides, so that the filter, not the decoder's
// averaging, decides what the result shows.
constexpr uint64_t kDecodeMarginNumerator = 3;
constexpr uint64_t kDecodeMarginDenominator = 2;

uint64_t WithDecodeMargin(uint64_t side) {
  return (side * kDecodeMarginNumerator + kDecodeMarginDenominator - 1) / kDecodeMarginDenominator;
}

uint64_t ScaledSide(uint64_t side, unsigned denominator) { return (side + denominator - 1) / denominator; }

// The strongest of the format's scales whose decode keeps the format's
// margin over the result in both sides; 1 when none does.
unsigned ChosenDenominator(const FormatDescription& format, uint64_t width, uint64_t height, const TargetSize& result) {
  unsigned chosen = 1;
  for (const unsigned denominator : format.shrinkDenominators) {
    const double margin = format.shrinkMargin(denominator);
    if (denominator > chosen && static_cast<double>(ScaledSide(width, denominator)) >= margin * result.width &&
        static_cast<double>(ScaledSide(height, denominator)) >= margin * result.height)
      chosen = denominator;
  }
  return chosen;
}

// The one choice of how far a decoder may shrink. A decoder of fixed scales
// with a measured margin (JPEG) decodes at the strongest scale that keeps
// it; one that shrinks to any size keeps the margin above. In linear light
// the decoder's averaging of stored levels would undo what the filter does
// (a shrunk decode of fine detail is darker than its light), so the source
// is decoded at its stored size.
void ChooseDecodeScale(const ResizeRequest& request, const SourceFile& source, FilePlan& plan) {
  if (request.linearLight) {
    plan.leastDecodedWidth = source.Width();
    plan.leastDecodedHeight = source.Height();
    return;
  }
  // The whole source at the scale the window of it is resampled at, in
  // its stored orientation.
  const bool swaps = SwapsSides(plan.orientation);
  const uint64_t uprightWidth = swaps ? source.Height() : source.Width();
  const uint64_t uprightHeight = swaps ? source.Width() : source.Height();
  const auto scaled = [](uint64_t picture, uint64_t whole, uint64_t window) {
    return window == 0 ? picture : (picture * whole + window - 1) / window;
  };
  const uint64_t width = scaled(plan.picture.width, uprightWidth, plan.window.width);
  const uint64_t height = scaled(plan.picture.height, uprightHeight, plan.window.height);
  const TargetSize whole = swaps ? TargetSize{height, width} : TargetSize{width, height};
  const FormatDescription& format = source.Format();
  if (format.shrinkMargin != nullptr) {
    const unsigned denominator = ChosenDenominator(format, source.Width(), source.Height(), whole);
    plan.leastDecodedWidth = ScaledSide(source.Width(), denominator);
    plan.leastDecodedHeight = ScaledSide(source.Height(), denominator);
    return;
  }
  plan.leastDecodedWidth = WithDecodeMargin(whole.width);
  plan.leastDecodedHeight = WithDecodeMargin(whole.height);
}

// The result's size, upright, when the request tells it: the geometry's for
// the upright source, or the sides'; none when a side holds no number.
std::optional<TargetSize> ResultSize(const ResizeRequest& request, uint32_t width, uint32_t height) {
  if (!request.width.IsNumber() || !request.height.IsNumber()) return std::nullopt;
  return TargetSize{static_cast<uint64_t>(request.width.For(static_cast<int>(width))),
                    static_cast<uint64_t>(request.height.For(static_cast<int>(height)))};
}

// Whether a box fit applies: to a geometry of both sides that covers or
// fits inside them.
bool FitsBox(const ResizeRequest& request) {
  const Geometry::Kind kind = request.geometry->kind;
  return request.boxFit != BoxFit::None && (kind == Geometry::Kind::Cover || kind == Geometry::Kind::Fit);
}

// A thumbnail's window of the upright source, the picture it becomes and
// where that lies in the result, and the result's size.
void FrameThumbnail(const ResizeRequest& request, uint32_t width, uint32_t height, FilePlan& plan) {
  // Frames cut one by one by their content would jump: an animation's
  // smart crop is centred.
  const Gravity gravity = plan.animated && IsSmartGravity(request.gravity) ? Gravity::Centre : request.gravity;
  const Geometry& geometry = *request.geometry;
  PixelBox region{0, 0, width, height};
  if (request.crop) region = ClipCropBox(*request.crop, width, height);
  plan.window = region;
  const auto regionWidth = static_cast<uint32_t>(region.width);
  const auto regionHeight = static_cast<uint32_t>(region.height);
  const TargetSize box{geometry.width, geometry.height};
  plan.picture = SizeForGeometry(geometry, regionWidth, regionHeight);
  plan.size = plan.picture;
  if (FitsBox(request)) {
    plan.size = box;
    if (request.boxFit == BoxFit::Contain) {
      Geometry inside = geometry;
      inside.kind = Geometry::Kind::Fit;
      plan.picture = SizeForGeometry(inside, regionWidth, regionHeight);
    } else if (IsSmartGravity(gravity)) {
      Geometry cover = geometry;
      cover.kind = Geometry::Kind::Cover;
      plan.picture = SizeForGeometry(cover, regionWidth, regionHeight);
      plan.smartCrop = true;
    } else {
      plan.window = CoverWindow(region, box.width, box.height, gravity);
      plan.picture = box;
    }
  }
  plan.pictureAt = {0, 0, plan.picture.width, plan.picture.height};
  if (FitsBox(request) && request.boxFit == BoxFit::Contain) {
    plan.pictureAt.x = GravityOffset(gravity, box.width, plan.picture.width, false);
    plan.pictureAt.y = GravityOffset(gravity, box.height, plan.picture.height, true);
  }
}

// An animated source's frames, and whether the result keeps them.
void PlanFrames(const ResizeRequest& request, SourceFile& source, FilePlan& plan) {
  if (!request.geometry) return;
  const FrameSource* frames = source.Frames();
  if (frames == nullptr) return;
  plan.frameCount = frames->FrameCount();
  const FormatDescription& format = ResultFormat(request, source.Format());
  plan.animated = !request.firstFrame && format.createFrameEncoder != nullptr;
  if (!plan.animated) {
    source.DropFrames();
    return;
  }
  // Every frame is composed on the whole canvas and resampled: frames times
  // canvas pixels may be only as many as the file's bytes could fill, so a
  // small file of many frames cannot cost far more than it holds.
  CheckHeldPixels(frames->Width(), int64_t{frames->Height()} * plan.frameCount, source.FileBytes());
}

// A 16-bit depth is a thumbnail's, in a format that keeps such samples.
void CheckDepth(const ResizeRequest& request, const FormatDescription& format, bool resampling) {
  if (request.depth != DepthChoice::Depth16) return;
  if (!resampling) throw Exception("Unknown depth");
  if (!format.keepsDeepSamples) throw Exception(std::string(format.name) + " holds no 16-bit samples");
}

}  // namespace

TargetSize StoredSizeOf(const FilePlan& plan) {
  const TargetSize size = plan.size.value_or(TargetSize{});
  return SwapsSides(plan.orientation) ? TargetSize{size.height, size.width} : size;
}

TargetSize StoredPictureSizeOf(const FilePlan& plan) {
  const TargetSize size = plan.picture;
  return SwapsSides(plan.orientation) ? TargetSize{size.height, size.width} : size;
}

FilePlan PlanFile(const ResizeRequest& request, SourceFile& source) {
  FilePlan plan;
  plan.sourceBytes = source.FileBytes();
  const bool resampling = UsesResampling(request);
  PlanFrames(request, source, plan);
  if (resampling && request.geometry && request.applyOrientation && !plan.animated)
    plan.orientation = source.Rows().Info().orientation;
  const bool swaps = SwapsSides(plan.orientation);
  const uint32_t uprightWidth = swaps ? source.Height() : source.Width();
  const uint32_t uprightHeight = swaps ? source.Width() : source.Height();
  if (request.geometry) {
    FrameThumbnail(request, uprightWidth, uprightHeight, plan);
  } else {
    plan.size = ResultSize(request, uprightWidth, uprightHeight);
    plan.window = {0, 0, uprightWidth, uprightHeight};
    plan.picture = plan.size.value_or(TargetSize{});
    plan.pictureAt = {0, 0, plan.picture.width, plan.picture.height};
  }
  // The resampling road needs its sides now; the window's refuses them
  // after the load.
  if (resampling && !plan.size) {
    request.width.CheckNumber();
    request.height.CheckNumber();
  }
  plan.resultFormat = &ResultFormat(request, source.Format());
  CheckDepth(request, *plan.resultFormat, resampling);
  if (plan.size) CheckOutputSize(*plan.resultFormat, plan.size->width, plan.size->height);
  if (resampling) {
    plan.resultSampleBytes = ResultSampleBytes(source.Rows().Layout().sampleBytes, request.depth, *plan.resultFormat);
    // The resampling road holds its result whole at most once.
    CheckRasterSize(static_cast<int64_t>(plan.size->width), static_cast<int64_t>(plan.size->height),
                    kHeldPixelBytes * plan.resultSampleBytes);
    // A smart crop holds its picture whole before it is cut.
    if (plan.smartCrop)
      CheckRasterSize(static_cast<int64_t>(plan.picture.width), static_cast<int64_t>(plan.picture.height),
                      kHeldPixelBytes * plan.resultSampleBytes);
    if (!plan.animated) {
      ChooseDecodeScale(request, source, plan);
      source.Rows().ShrinkWhileDecoding(plan.leastDecodedWidth, plan.leastDecodedHeight);
    }
  }
  plan.memoryBytes = EstimateRoadBytes(request, source, plan);
  // The animation road decodes and encodes its frames on its own thread.
  if (resampling && !plan.animated) {
    const uint64_t resultRowBytes = plan.picture.width * kHeldPixelBytes;
    const uint64_t decoding = source.Rows().BytesPerThread();
    plan.bytesPerHelper = std::max(decoding, ThreadedRowSink::HeldBytes(resultRowBytes));
    // A decoder that takes threads decodes on two (or more), one more
    // hands the rows on; others only hand them on, where the result is
    // large enough to gain by it.
    const bool handsOn = plan.size->width * plan.size->height >= kLeastPixelsHandedOn;
    plan.mostHelpers = decoding > 0 ? kMostHelperThreads : handsOn ? 1 : 0;
  }
  return plan;
}

}  // namespace talvik
