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
  const TargetSize result = StoredSizeOf(plan);
  const FormatDescription& format = source.Format();
  if (format.shrinkMargin != nullptr) {
    const unsigned denominator = ChosenDenominator(format, source.Width(), source.Height(), result);
    plan.leastDecodedWidth = ScaledSide(source.Width(), denominator);
    plan.leastDecodedHeight = ScaledSide(source.Height(), denominator);
    return;
  }
  plan.leastDecodedWidth = WithDecodeMargin(result.width);
  plan.leastDecodedHeight = WithDecodeMargin(result.height);
}

// The result's size, upright, when the request tells it: the geometry's for
// the upright source, or the sides'; none when a side holds no number.
std::optional<TargetSize> ResultSize(const ResizeRequest& request, uint32_t width, uint32_t height) {
  if (request.geometry) return SizeForGeometry(*request.geometry, width, height);
  if (!request.width.IsNumber() || !request.height.IsNumber()) return std::nullopt;
  return TargetSize{static_cast<uint64_t>(request.width.For(static_cast<int>(width))),
                    static_cast<uint64_t>(request.height.For(static_cast<int>(height)))};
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

FilePlan PlanFile(const ResizeRequest& request, SourceFile& source) {
  FilePlan plan;
  plan.sourceBytes = source.FileBytes();
  const bool resampling = UsesResampling(request);
  if (resampling && request.geometry && request.applyOrientation) plan.orientation = source.Rows().Info().orientation;
  const bool swaps = SwapsSides(plan.orientation);
  const uint32_t uprightWidth = swaps ? source.Height() : source.Width();
  const uint32_t uprightHeight = swaps ? source.Width() : source.Height();
  plan.size = ResultSize(request, uprightWidth, uprightHeight);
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
    ChooseDecodeScale(request, source, plan);
    source.Rows().ShrinkWhileDecoding(plan.leastDecodedWidth, plan.leastDecodedHeight);
  }
  plan.memoryBytes = EstimateRoadBytes(request, source, plan);
  if (resampling) {
    const uint64_t resultRowBytes = plan.size->width * kHeldPixelBytes;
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
