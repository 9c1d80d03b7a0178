#include "platform/pixel_format.h"

namespace talvik {

uint32_t QueryFlagsForPixelFormat(PixelFormat format) {
  switch (format) {
    case pf1bit: return qfMono | qfMask;
    case pf4bit:
    case pf8bit: return qfGray | qfMask | qfPalette;
    case pf32bit: return qfRGB | qfAlpha | qfMask;
    default: return qfRGB | qfMask;
  }
}

RawImageDescription DescriptionForPixelFormat(PixelFormat format, uint32_t width, uint32_t height) {
  return QueryDescription(QueryFlagsForPixelFormat(format), width, height);
}

PixelFormat PixelFormatFromDescription(const RawImageDescription& d) {
  if (d.Format == fmtNone) return pfDevice;
  switch (d.Depth) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 15: return pf15bit;
    case 16: return pf16bit;
    case 24: return pf24bit;
    case 32: return pf32bit;
    default: return pfCustom;
  }
}

}  // namespace talvik
