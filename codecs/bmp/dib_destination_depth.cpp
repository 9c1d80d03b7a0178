#include "codecs/bmp/dib_destination_depth.h"

#include "codecs/bmp/bmp_format.h"

namespace talvik {

namespace {

constexpr uint32_t kOpaqueDepth = 24;
constexpr uint32_t kRgb555Depth = 15;
constexpr uint32_t kRgb565Depth = 16;
constexpr uint8_t kOneBitCount = 1;
constexpr uint8_t kSixteenBitCount = 16;
constexpr uint8_t kAlphaBitCount = 32;
constexpr uint32_t kRed555Mask = 0x7C00;
constexpr uint32_t kGreen555Mask = 0x03E0;
constexpr uint32_t kBlue555Mask = 0x001F;

bool IsBlackOrWhite(const Rgba16& color) { return ColorsEqual(color, ColorBlack) || ColorsEqual(color, ColorWhite); }

bool HasMasks(const DibHeaderInfo& info, uint32_t red, uint32_t green, uint32_t blue) {
  return info.ChannelMasks[chRed] == red && info.ChannelMasks[chGreen] == green && info.ChannelMasks[chBlue] == blue;
}

// The 16- and 15-bit layouts hold 5-6-5 and 5-5-5 fields exactly; any other
// fields (4-4-4, 2-3-1, ...) would be cut to those widths and read back off
// their scaled values, so they go to 8 bits per channel.
uint32_t SixteenBitDepth(const DibHeaderInfo& info) {
  if (info.Encoding != DibEncoding::encBitfield) return kRgb555Depth;
  if (HasMasks(info, bmp::kRed565Mask, bmp::kGreen565Mask, bmp::kBlue565Mask)) return kRgb565Depth;
  if (HasMasks(info, kRed555Mask, kGreen555Mask, kBlue555Mask)) return kRgb555Depth;
  return kOpaqueDepth;
}

}  // namespace

uint32_t DestinationDepth(const DibHeaderInfo& info, const Rgba16* palette) {
  switch (info.BitCount) {
    case kOneBitCount:
      // The 1-bit layout keeps one bit of gray: anything but black and white
      // would come out as one of them.
      return IsBlackOrWhite(palette[0]) && IsBlackOrWhite(palette[1]) ? kOneBitCount : kOpaqueDepth;
    case kSixteenBitCount:
      return SixteenBitDepth(info);
    case kAlphaBitCount:
      return info.HasAlphaMask() ? kAlphaBitCount : kOpaqueDepth;
    default:
      return info.BitCount;
  }
}

}  // namespace talvik
