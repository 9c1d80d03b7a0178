#include "platform/direct_stretch.h"

namespace talvik {

namespace {

constexpr uint32_t kByteMax = 255;

// A source byte widens to byte x 257; compositing it over black with alpha a
// and taking the high byte again gives byte x a / 255.
uint8_t OverBlackByte(uint8_t channel, uint8_t alpha) {
  return static_cast<uint8_t>(static_cast<uint32_t>(channel) * alpha / kByteMax);
}

// One target row from one source row; answers whether every pixel drawn
// was fully opaque.
template <bool kOverBlack>
bool StretchRow(uint8_t* out, const DirectPixelLayout& t, const uint8_t* in, const DirectPixelLayout& s,
                const std::vector<uint32_t>& columns) {
  uint8_t allAlpha = kOpaqueByte;
  for (const uint32_t column : columns) {
    const uint8_t* pixel = in + static_cast<size_t>(column) * s.bytesPerPixel;
    const uint8_t alpha = s.alpha >= 0 ? pixel[s.alpha] : kOpaqueByte;
    allAlpha &= alpha;
    if constexpr (kOverBlack) {
      out[t.red] = OverBlackByte(pixel[s.red], alpha);
      out[t.green] = OverBlackByte(pixel[s.green], alpha);
      out[t.blue] = OverBlackByte(pixel[s.blue], alpha);
    } else {
      out[t.red] = pixel[s.red];
      out[t.green] = pixel[s.green];
      out[t.blue] = pixel[s.blue];
    }
    if (t.alpha >= 0) out[t.alpha] = alpha;
    out += t.bytesPerPixel;
  }
  return allAlpha == kOpaqueByte;
}

}  // namespace

bool CanStretchDirect(RasterImage& target, RasterImage& source) {
  return target.DirectLayout() != nullptr && source.DirectLayout() != nullptr;
}

bool StretchDirect(RasterImage& target, RasterImage& source, const std::vector<uint32_t>& columns,
                   const std::vector<uint32_t>& rows, bool overBlack) {
  const DirectPixelLayout t = *target.DirectLayout();
  const DirectPixelLayout s = *source.DirectLayout();
  bool opaque = true;
  for (size_t y = 0; y < rows.size(); ++y) {
    uint8_t* out = target.ScanLine(static_cast<int>(y));
    const uint8_t* in = source.ScanLine(static_cast<int>(rows[y]));
    const bool rowOpaque =
        overBlack ? StretchRow<true>(out, t, in, s, columns) : StretchRow<false>(out, t, in, s, columns);
    opaque = opaque && rowOpaque;
  }
  return opaque;
}

}  // namespace talvik
