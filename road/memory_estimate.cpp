#include "road/memory_estimate.h"

#include <algorithm>
#include <filesystem>

#include "imaging/colour/colour_step.h"
#include "imaging/orientation.h"
#include "imaging/resample/flat_art_probe.h"
#include "imaging/resample/resample_memory.h"
#include "imaging/saturating.h"
#include "platform/file_names.h"
#include "road/filter_choice.h"
#include "road/resample_road.h"
#include "road/result_size.h"
#include "road/thumbnail_source.h"

namespace talvik {

namespace {

// Per pixel of a source decoded whole: a raster of 16-bit colours and alpha at most.
constexpr uint64_t kWholeSourcePixelBytes = 8;
// Per pixel of a progressive JPEG file: the library's coefficients, two
// bytes for each of three samples at most.
constexpr uint64_t kCoefficientPixelBytes = 6;
// A streamed source: its decoder's rows (a PNG row, the one before it and
// the converted row) and state (zlib's window, the JPEG library's tables).
constexpr uint64_t kStreamedRows = 4;
constexpr uint64_t kDecoderStateBytes = uint64_t{1} << 20;
// Per result pixel of the window's road: the bitmap drawn from and the one
// drawn into (four bytes a pixel at most).
constexpr uint64_t kBitmapPixelBytes = 4;
// Per result pixel of the resampling road, whose rows go to the encoder as
// they are made: at most one whole copy in 8-bit samples of four channels
// (for a turn, or an encoder that needs every pixel before its header).
constexpr uint64_t kHeldPixelBytes = 4;
// Per result pixel of either road: the encoded file with the writer's copy
// of its image data (as large as a 32-bit raster, twice).
constexpr uint64_t kEncodedPixelBytes = 8;

// A thumbnail's metadata: the blocks its source kept, their copies handed
// to the encoder and the encoder's copy of the block it is writing.
constexpr uint64_t kMetadataCopies = 3;

uint64_t FileBytes(const std::string& path) {
  std::error_code error;
  const uintmax_t bytes = std::filesystem::file_size(PathFromUtf8(path), error);
  return error ? 0 : static_cast<uint64_t>(bytes);
}

uint64_t SourceBytes(const ResizeRequest& request, ThumbnailSource& source, uint64_t fileBytes) {
  const uint64_t pixels = uint64_t{source.Width()} * source.Height();
  if (!UsesResampling(request) || source.DecodedWhole())
    return SaturatingPlus(SaturatingPlus(fileBytes, SaturatingTimes(pixels, kWholeSourcePixelBytes)),
                          source.Rows().HeldBytes());
  if (source.AbsorbedWhole()) return SaturatingTimes(pixels, kCoefficientPixelBytes);
  const uint64_t rows = SaturatingTimes(source.Rows().Layout().RowBytes(), kStreamedRows);
  return SaturatingPlus(SaturatingPlus(rows, kDecoderStateBytes), source.Rows().HeldBytes());
}

// Thumbnails convert their colours as the rows pass. A source decoded whole
// gives rows of four 16-bit channels at most.
uint64_t ColourBytes(const ResizeRequest& request, ThumbnailSource& source) {
  if (!request.geometry) return 0;
  RowLayout rows{source.Width(), 1, 4, 2};
  if (!source.DecodedWhole()) rows = source.Rows().Layout();
  return ColourStepBytes(source.Rows().Info().colour, rows);
}

// The resampling road lets the source shrink while decoding before it reads
// a row, which changes what its rows and its decoder hold.
void ShrinkAsTheRoadDoes(const ResizeRequest& request, ThumbnailSource& source, const TargetSize& size) {
  const bool swaps = SwapsSides(AppliedOrientation(request, source));
  const auto side = [](uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX)); };
  ShrinkSourceForResult(source.Rows(), side(swaps ? size.height : size.width), side(swaps ? size.width : size.height));
}

uint64_t ResamplingBytes(const ResizeRequest& request, ThumbnailSource& source, const TargetSize& size) {
  if (!UsesResampling(request)) return 0;
  // A source decoded whole gives rows of four 16-bit channels at most.
  RowLayout rows{source.Width(), source.Height(), 4, 2};
  if (!source.DecodedWhole()) rows = source.Rows().Layout();
  const bool swaps = SwapsSides(AppliedOrientation(request, source));
  const auto width = static_cast<uint32_t>(swaps ? size.height : size.width);
  const auto height = static_cast<uint32_t>(swaps ? size.width : size.height);
  uint64_t bytes = SaturatingPlus(ResampleWorkingBytes(rows, width, height, request.filter), rows.RowBytes());
  // The rows a filter chosen by content reads ahead; the box filter it may
  // choose holds less than the default.
  if (ChoosesFilterByContent(request, Shrinks(rows, width, height))) bytes = SaturatingPlus(bytes, FlatArtProbeBytes(rows));
  return bytes;
}

// The result as the road holds, draws and encodes it.
uint64_t ResultBytes(const ResizeRequest& request, const FormatDescription& format, const TargetSize& size) {
  uint64_t held = UsesResampling(request) ? kHeldPixelBytes : 2 * kBitmapPixelBytes;
  if (EncodeSettingsOf(request).fewestBytes) held += format.fewestBytesPixelBytes;
  return SaturatingTimes(SaturatingTimes(size.width, size.height), held + kEncodedPixelBytes);
}

uint64_t MetadataBytes(ThumbnailSource& source) {
  uint64_t kept = 0;
  for (const MetadataBlock& block : source.Rows().Info().metadata)
    kept = SaturatingPlus(kept, block.bytes.size() + block.keyword.size());
  return SaturatingTimes(kept, kMetadataCopies);
}

}  // namespace

uint64_t EstimateRoadBytes(const ResizeRequest& request) {
  const uint64_t fileBytes = FileBytes(request.sourcePath);
  try {
    ThumbnailSource source(request);
    const TargetSize size = PlannedResultSize(request, source);
    // A source decoded whole is counted at its stored size anyway.
    if (UsesResampling(request) && !source.DecodedWhole()) ShrinkAsTheRoadDoes(request, source, size);
    uint64_t work = SaturatingPlus(SaturatingPlus(SourceBytes(request, source, fileBytes), ColourBytes(request, source)),
                                   ResamplingBytes(request, source, size));
    if (request.geometry) work = SaturatingPlus(work, MetadataBytes(source));
    return SaturatingPlus(work, ResultBytes(request, ResultFormat(request, source.Format()), size));
  } catch (...) {
    return fileBytes;
  }
}

}  // namespace talvik
