#include "road/memory_estimate.h"

#include "imaging/colour/colour_step.h"
#include "imaging/resample/flat_art_probe.h"
#include "imaging/resample/resample_memory.h"
#include "imaging/saturating.h"
#include "imaging/size_limits.h"
#include "road/file_plan.h"
#include "road/filter_choice.h"

namespace talvik {

namespace {

// Whether the resampling road's rows come from a whole decode rather than
// straight from the file.
bool DecodedWhole(const ResizeRequest& request, SourceFile& source) {
  return UsesResampling(request) && source.Rows().DecodesWhole();
}

uint64_t SourceBytes(const ResizeRequest& request, SourceFile& source) {
  const uint64_t pixels = uint64_t{source.Width()} * source.Height();
  const uint64_t whole = SaturatingPlus(source.FileBytes(), SaturatingTimes(pixels, kWholeSourcePixelBytes));
  if (!UsesResampling(request)) return SaturatingPlus(whole, source.HeldBytes());
  if (DecodedWhole(request, source)) return SaturatingPlus(whole, source.Rows().HeldBytes());
  if (source.Rows().AbsorbsWhole()) return SaturatingTimes(pixels, kCoefficientPixelBytes);
  const uint64_t rows = SaturatingTimes(source.Rows().Layout().RowBytes(), kStreamedRows);
  return SaturatingPlus(SaturatingPlus(rows, kDecoderStateBytes), source.Rows().HeldBytes());
}

// Thumbnails convert their colours as the rows pass. A source decoded whole
// gives rows of four 16-bit channels at most.
uint64_t ColourBytes(const ResizeRequest& request, SourceFile& source) {
  if (!request.geometry) return 0;
  RowLayout rows{source.Width(), 1, 4, 2};
  if (!DecodedWhole(request, source)) rows = source.Rows().Layout();
  return ColourStepBytes(source.Rows().Info().colour, rows);
}

uint64_t ResamplingBytes(const ResizeRequest& request, SourceFile& source, const FilePlan& plan) {
  if (!UsesResampling(request)) return 0;
  // A source decoded whole gives rows of four 16-bit channels at most.
  RowLayout rows{source.Width(), source.Height(), 4, 2};
  if (!DecodedWhole(request, source)) rows = source.Rows().Layout();
  const TargetSize stored = StoredPictureSizeOf(plan);
  const auto width = static_cast<uint32_t>(stored.width);
  const auto height = static_cast<uint32_t>(stored.height);
  uint64_t bytes = SaturatingPlus(ResampleWorkingBytes(rows, width, height, request.filter), rows.RowBytes());
  // The rows a filter chosen by content reads ahead; the box filter it may
  // choose holds less than the default.
  if (ChoosesFilterByContent(request, Shrinks(rows, width, height))) bytes = SaturatingPlus(bytes, FlatArtProbeBytes(rows));
  // A smart crop holds the picture it cuts the result from.
  if (plan.smartCrop) bytes = SaturatingPlus(bytes, SaturatingTimes(SaturatingTimes(width, height), kHeldPixelBytes));
  return bytes;
}

// The result as the road holds, draws and encodes it; a 16-bit result
// holds and encodes twice the bytes.
uint64_t ResultBytes(const ResizeRequest& request, const FilePlan& plan) {
  const FormatDescription& format = *plan.resultFormat;
  uint64_t held = UsesResampling(request) ? kHeldPixelBytes : 2 * kBitmapPixelBytes;
  if (EncodeSettingsOf(request).fewestBytes) held += format.fewestBytesPixelBytes;
  const uint64_t pixelBytes = (held + kEncodedPixelBytes) * plan.resultSampleBytes;
  return SaturatingTimes(SaturatingTimes(plan.size->width, plan.size->height), pixelBytes);
}

uint64_t MetadataBytes(SourceFile& source) {
  uint64_t kept = 0;
  for (const MetadataBlock& block : source.Rows().Info().metadata)
    kept = SaturatingPlus(kept, block.bytes.size() + block.keyword.size());
  return SaturatingTimes(kept, kMetadataCopies);
}


// An animation's canvases: composed, put back (GIF) or shown before (WebP),
// RGBA each; and a result frame as held, resampled into and encoded.
constexpr uint64_t kAnimationCanvasPixelBytes = 2 * 4;
constexpr uint64_t kAnimationFramePixelBytes = 3 * 4;

// An animation kept: the reader's canvas (its file besides, as WebP's reads
// it) and the one it puts back, the rows resampled and the result frame as
// held and as the encoder holds its frames (at most as many bytes as the
// source's file, or the frames' pixels).
uint64_t AnimationBytes(SourceFile& source, const FilePlan& plan) {
  const uint64_t canvas = SaturatingTimes(uint64_t{source.Width()} * source.Height(), kAnimationCanvasPixelBytes);
  const uint64_t frame = SaturatingTimes(SaturatingTimes(plan.size->width, plan.size->height), kAnimationFramePixelBytes);
  return SaturatingPlus(SaturatingPlus(canvas, frame), SaturatingTimes(source.FileBytes(), 2));
}

}  // namespace

uint64_t EstimateRoadBytes(const ResizeRequest& request, SourceFile& source, const FilePlan& plan) {
  if (!plan.size) return source.FileBytes();
  if (plan.animated)
    return SaturatingPlus(AnimationBytes(source, plan), ResamplingBytes(request, source, plan));
  uint64_t work = SaturatingPlus(SaturatingPlus(SourceBytes(request, source), ColourBytes(request, source)),
                                 ResamplingBytes(request, source, plan));
  if (request.geometry) work = SaturatingPlus(work, MetadataBytes(source));
  return SaturatingPlus(work, ResultBytes(request, plan));
}

}  // namespace talvik
