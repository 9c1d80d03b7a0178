#include "codecs/png/png_header_check.h"

#include "codecs/png/png_description.h"
#include "codecs/png/png_exception.h"
#include "codecs/png/png_layout.h"
#include "codecs/png/png_output_rows.h"
#include "codecs/png/png_raster_description.h"
#include "imaging/format_text.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint64_t kStoredPixelBytes = 4;


}  // namespace

bool IsReadableHeader(const PngHeader& header) {
  return header.Width > 0 && header.Height > 0 && header.CompressionMethod == 0 && header.FilterMethod == 0 &&
         (header.InterlaceMethod == kInterlaceNone || header.InterlaceMethod == kInterlaceAdam7);
}

void CheckPngFormat(const PngHeader& header) {
  if (!png::IsStandardFormat(header.ColorType, header.BitDepth))
    throw PNGImageException(
        FormatText("Unsupported PNG color type %d with bit depth %d", header.ColorType, header.BitDepth));
}

void ValidatePngHeader(const PngHeader& header) {
  CheckPngFormat(header);
  const png::SampleLayout layout = png::SampleLayoutOf(header.ColorType, header.BitDepth);
  // A row and the one before it are kept whole for unfiltering (their filter
  // byte too), and all rows together stay within the raster limit.
  const uint64_t rowBytes = png::RowBytes(header.Width, layout);
  if (rowBytes + 1 > kMaxWholeRowBytes || rowBytes > kMaxRasterBytes / header.Height)
    RaiseImageTooLarge(header.Width, header.Height);
  // Every pixel is stored even when the zlib stream ends early, so a tiny file
  // costs the work of its declared size: keep that to what a 32-bit raster
  // within the limit holds, whatever layout the pixels go to.
  CheckRasterSize(header.Width, header.Height, kStoredPixelBytes);
}

void CheckStreamedPngSize(const PngHeader& header, bool hasTransparency, int64_t fileBytes) {
  const FormatLimits& limits = PngDescription().limits;
  if (header.Width > limits.maxStreamedSide || header.Height > limits.maxStreamedSide)
    RaiseImageTooLarge(header.Width, header.Height);
  const uint64_t fileRowBytes = png::RowBytes(header.Width, png::SampleLayoutOf(header.ColorType, header.BitDepth));
  const uint64_t outputRowBytes = png::OutputLayoutOf(header, hasTransparency).RowBytes();
  if (fileRowBytes + 1 > kMaxWholeRowBytes || outputRowBytes > kMaxWholeRowBytes)
    RaiseImageTooLarge(header.Width, header.Height);
  const uint64_t declaredBytes = (fileRowBytes + 1) * header.Height;
  if (declaredBytes / limits.maxDeclaredPerFileByte > static_cast<uint64_t>(fileBytes)) {
    ValidatePngHeader(header);
    CheckPngRasterSize(header, hasTransparency);
  }
}

}  // namespace talvik
