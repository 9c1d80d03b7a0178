#include "platform/direct_stretch.h"

namespace talvik {

namespace {

constexpr uint32_t kByteMax = 255;
constexpr uint8_t kOpaqueByte = 255;

// A source byte widens to byte x 257; compositing it over black with alpha a
// and taking the high byte again gives byte x a / 255.
uint8_t OverBlackByte(uint8_t channel, uint8_t alpha) {
  return static_cast<uint8_t>(static_cast<uint32_t>(channel) * alpha / kByteMax);
}

// One target row from one source row.
template <bool kOverBlack>
void StretchRow(uint8_t* out, const DirectPixelLayout& t, const uint8_t* in, const DirectPixelLayout& s,
                const std::vector<uint32_t>& columns) {
  for (const uint32_t column : columns) {
    const uint8_t* pixel = in + static_cast<size_t>(column) * s.bytesPerPixel;
    const uint8_t alpha = s.alpha >= 0 ? pixel[s.alpha] : kOpaqueByte;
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
}

}  // namespace

bool CanStretchDirect(RasterImage& target, RasterImage& source) {
  return target.DirectLayout() != nullptr && source.DirectLayout() != nullptr;
}

bool SampledPixelsOpaque(RasterImage& source, const std::vector<uint32_t>& columns, const std::vector<uint32_t>& rows) {
  const DirectPixelLayout& s = *source.DirectLayout();
  if (s.alpha < 0) return true;
  for (const uint32_t row : rows) {
    const uint8_t* line = source.ScanLine(static_cast<int>(row));
    for (const uint32_t column : columns)
      if (line[static_cast<size_t>(column) * s.bytesPerPixel + static_cast<size_t>(s.alpha)] != kOpaqueByte)
        return false;
  }
  return true;
}

void StretchDirect(RasterImage& target, RasterImage& source, const std::vector<uint32_t>& columns,
                   const std::vector<uint32_t>& rows, bool overBlack) {
  const DirectPixelLayout t = *target.DirectLayout();
  const DirectPixelLayout s = *source.DirectLayout();
  for (size_t y = 0; y < rows.size(); ++y) {
    uint8_t* out = target.ScanLine(static_cast<int>(y));
    const uint8_t* in = source.ScanLine(static_cast<int>(rows[y]));
    if (overBlack)
      StretchRow<true>(out, t, in, s, columns);
    else
      StretchRow<false>(out, t, in, s, columns);
  }
}

}  // namespace talvik
