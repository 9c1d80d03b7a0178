/*
 * Translates between pixel formats and raw layouts: forwards through query flags, backwards
 * through the layout's depth alone.
 */
#include "platform/pixel_format.h"

namespace talvik {

uint32_t QueryFlagsForPixelFormat(PixelFormat format) {
  switch (format) {
    case PixelFormat::pf1bit: return qfMono | qfMask;
    case PixelFormat::pf4bit:
    // Both depths ask for the same flags, so the flags no longer tell 4 bits from 8.
    case PixelFormat::pf8bit: return qfGray | qfMask | qfPalette;
    case PixelFormat::pf32bit: return qfRGB | qfAlpha | qfMask;
    default: return qfRGB | qfMask;
  }
}

RawImageDescription DescriptionForPixelFormat(PixelFormat format, uint32_t width, uint32_t height) {
  return QueryDescription(QueryFlagsForPixelFormat(format), width, height);
}

PixelFormat PixelFormatFromDescription(const RawImageDescription& d) {
  // A layout without a format is pfDevice whatever its depth, hence the test before the switch.
  if (d.Format == RawImageFormat::fmtNone) return PixelFormat::pfDevice;
  switch (d.Depth) {
    case 1: return PixelFormat::pf1bit;
    case 4: return PixelFormat::pf4bit;
    case 8: return PixelFormat::pf8bit;
    case 15: return PixelFormat::pf15bit;
    case 16: return PixelFormat::pf16bit;
    case 24: return PixelFormat::pf24bit;
    case 32: return PixelFormat::pf32bit;
    default: return PixelFormat::pfCustom;
  }
}

}  // namespace talvik
