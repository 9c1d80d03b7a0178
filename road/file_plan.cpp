#include "road/file_plan.h"

#include <string>

#include "imaging/exception.h"
#include "imaging/orientation.h"
#include "imaging/size_limits.h"
#include "road/memory_estimate.h"
#include "road/depth_rows.h"
#include "road/output_limits.h"

namespace talvik {

namespace {

// A source shrinks while decoding only while every side keeps at least this
// many times the pixels of the result, so that the filter, not the
// decoder's block averaging, decides what the result shows.
constexpr uint64_t kDecodeMarginNumerator = 3;
constexpr uint64_t kDecodeMarginDenominator = 2;

uint64_t WithDecodeMargin(uint64_t side) {
  return (side * kDecodeMarginNumerator + kDecodeMarginDenominator - 1) / kDecodeMarginDenominator;
}

// The one choice of how far a decoder may shrink: to the result with the
// margin above. In linear light the decoder's averaging of stored levels
// would undo what the filter does (a shrunk decode of fine detail is darker
// than its light), so the source is decoded at its stored size.
void ChooseDecodeScale(const ResizeRequest& request, const SourceFile& source, FilePlan& plan) {
  if (request.linearLight) {
    plan.leastDecodedWidth = source.Width();
    plan.leastDecodedHeight = source.Height();
    return;
  }
  const TargetSize result = StoredSizeOf(plan);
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
  return plan;
}

}  // namespace talvik
