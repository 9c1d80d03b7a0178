#include "platform/stretch_draw.h"

#include <algorithm>

#include "imaging/size_limits.h"
#include "platform/direct_stretch.h"

namespace talvik {

namespace {

constexpr uint32_t kByteMax = 255;
constexpr uint8_t kTransparentByte = 0;

// One channel composited over black at 8 bits, as the system's alpha blend
// does with premultiplied colours; widened back by repeating the byte.
uint16_t OverBlack(uint16_t channel, uint32_t alphaByte) {
  const uint32_t byte = (static_cast<uint32_t>(channel >> 8) * alphaByte) / kByteMax;
  return static_cast<uint16_t>(byte * 257);
}

Rgba16 CompositeOverBlack(const Rgba16& c) {
  const uint32_t alphaByte = c.alpha >> 8;
  return Rgba16{OverBlack(c.red, alphaByte), OverBlack(c.green, alphaByte), OverBlack(c.blue, alphaByte), c.alpha};
}

// The same answer from the alpha bytes of a byte layout.
bool HasPartialAlphaBytes(RasterImage& source, const DirectPixelLayout& layout) {
  const size_t width = static_cast<size_t>(source.Width());
  bool transparent = false, opaque = false;
  for (int y = 0; y < source.Height(); ++y) {
    const uint8_t* alpha = source.ScanLine(y) + layout.alpha;
    for (size_t x = 0; x < width; ++x, alpha += layout.bytesPerPixel) {
      transparent = transparent || *alpha == kTransparentByte;
      opaque = opaque || *alpha == kOpaqueByte;
      if ((*alpha != kTransparentByte && *alpha != kOpaqueByte) || (transparent && opaque)) return true;
    }
  }
  return false;
}

// Fills sampled[x] with the colour of source pixel (columns[x], y), reading
// the row a piece at a time and only the pieces that hold a sampled column;
// columns ascend.
void SampleRow(RasterImage& source, int y, const std::vector<uint32_t>& columns, bool composite,
               std::vector<Rgba16>& piece, Rgba16* sampled) {
  const uint32_t width = static_cast<uint32_t>(source.Width());
  size_t x = 0;
  for (uint32_t start = 0; start < width && x < columns.size(); start += kRowPiecePixels) {
    const uint32_t count = std::min(kRowPiecePixels, width - start);
    if (columns[x] >= start + count) continue;
    source.GetRowPart(y, static_cast<int>(start), static_cast<int>(count), piece.data());
    for (; x < columns.size() && columns[x] < start + count; ++x) {
      const Rgba16& c = piece[columns[x] - start];
      sampled[x] = composite ? CompositeOverBlack(c) : c;
    }
  }
}

}  // namespace

uint32_t SampleIndex(uint32_t x, uint32_t sourceSize, uint32_t targetSize) {
  return static_cast<uint32_t>((2 * uint64_t{x} + 1) * sourceSize / (2 * uint64_t{targetSize}));
}

std::vector<uint32_t> SampleIndexes(uint32_t sourceSize, uint32_t targetSize) {
  std::vector<uint32_t> indexes(targetSize);
  for (uint32_t x = 0; x < targetSize; ++x) indexes[x] = SampleIndex(x, sourceSize, targetSize);
  return indexes;
}

bool HasPartialAlpha(RasterImage& source) {
  if (source.DataDescription().AlphaBits == 0 || source.Raw().Data == nullptr) return false;
  const DirectPixelLayout* layout = source.DirectLayout();
  if (layout != nullptr && layout->alpha >= 0) return HasPartialAlphaBytes(source, *layout);
  const uint32_t width = static_cast<uint32_t>(source.Width());
  std::vector<Rgba16> piece(std::min(width, kRowPiecePixels));
  bool transparent = false, opaque = false;
  for (int y = 0; y < source.Height(); ++y)
    for (uint32_t start = 0; start < width; start += kRowPiecePixels) {
      const uint32_t count = std::min(kRowPiecePixels, width - start);
      source.GetRowPart(y, static_cast<int>(start), static_cast<int>(count), piece.data());
      for (uint32_t i = 0; i < count; ++i) {
        const uint16_t alpha = piece[i].alpha;
        if (alpha == AlphaTransparent)
          transparent = true;
        else if (alpha == AlphaOpaque)
          opaque = true;
        else
          return true;
        if (transparent && opaque) return true;
      }
    }
  return false;
}

void StretchDraw(RasterImage& target, RasterImage& source, PartialAlpha mode) {
  const int width = target.Width(), height = target.Height();
  if (width <= 0 || height <= 0 || source.Width() <= 0 || source.Height() <= 0) return;
  const std::vector<uint32_t> columns = SampleIndexes(static_cast<uint32_t>(source.Width()), static_cast<uint32_t>(width));
  const std::vector<uint32_t> rows = SampleIndexes(static_cast<uint32_t>(source.Height()), static_cast<uint32_t>(height));
  if (CanStretchDirect(target, source)) {
    // Compositing leaves an opaque pixel as it is: the whole source is
    // scanned only when a pixel that was drawn could change, and then every
    // pixel is drawn again, composited.
    const bool drawnOpaque = StretchDirect(target, source, columns, rows, false);
    if (mode == PartialAlpha::OverBlack && !drawnOpaque && HasPartialAlpha(source))
      StretchDirect(target, source, columns, rows, true);
    return;
  }
  const bool composite = mode == PartialAlpha::OverBlack && HasPartialAlpha(source);
  std::vector<Rgba16> piece(std::min(static_cast<uint32_t>(source.Width()), kRowPiecePixels));
  std::vector<Rgba16> targetRow(static_cast<size_t>(width));
  int sampledRow = -1;
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>(rows[static_cast<size_t>(y)]);
    if (sy != sampledRow) {
      SampleRow(source, sy, columns, composite, piece, targetRow.data());
      sampledRow = sy;
    }
    target.SetRow(y, targetRow.data());
  }
}

}  // namespace talvik
