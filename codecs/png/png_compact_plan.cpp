#include "codecs/png/png_compact_plan.h"

#include <algorithm>
#include <array>

#include "codecs/png/png_constants.h"
#include "imaging/encode_settings.h"

namespace talvik::png {

namespace {

constexpr uint8_t kByteDepth = 8;
constexpr uint8_t kOpaque = 255;
constexpr std::array<uint8_t, 4> kDepths = {1, 2, 4, 8};
// Packed rows (palette indexes and grey below 8 bits) are few bytes: zlib's
// fullest search costs little there. Flat pictures of a byte or more a
// pixel (8-bit palette indexes, text and interfaces shrunk as RGB) are
// many: a middle level keeps their time near a photograph's for some 4 to
// 10 % more bytes than the fullest search, which takes one and a half to
// twice as long (--png-level 9 asks for it).
constexpr int kPackedLevel = 9;
constexpr int kFlatLevel = 5;

uint32_t ChannelsOf(uint8_t colorType) {
  switch (colorType) {
    case kColorTypeRgb: return 3;
    case kColorTypeGrayAlpha: return 2;
    case kColorTypeRgba: return 4;
    default: return 1;
  }
}

// Expects grey colours, so red stands for all three channels. Levels 0, 85 and 255 give depth 2:
// 85 is no multiple of 255, but all three are multiples of 85. Depth 8 has step 1 and takes any
// level.
uint8_t SmallestGreyDepth(const std::vector<ColourKey>& colours) {
  for (const uint8_t depth : kDepths) {
    const uint32_t step = GreyStep(depth);
    if (std::all_of(colours.begin(), colours.end(), [&](ColourKey c) { return RedOf(c) % step == 0; })) return depth;
  }
  return kByteDepth;
}

// Five entries need 4 bits, as 2 bits index only four.
uint8_t SmallestIndexDepth(size_t entries) {
  for (const uint8_t depth : kDepths)
    if (entries <= (size_t{1} << depth)) return depth;
  return kByteDepth;
}

void PlanPalette(const std::vector<ColourKey>& colours, PngCompactPlan& plan) {
  plan.colorType = kColorTypePalette;
  plan.bitDepth = SmallestIndexDepth(colours.size());
  plan.palette = colours;
  // Alphas 255, 0, 128 become 0, 128, 255 with transparentEntries 2. An entry's index can
  // therefore differ from its place in the census's colours.
  const auto opaqueStart = std::stable_partition(plan.palette.begin(), plan.palette.end(),
                                                 [](ColourKey c) { return AlphaOf(c) != kOpaque; });
  plan.transparentEntries = static_cast<uint32_t>(opaqueStart - plan.palette.begin());
}

void PlanColorType(const PngColourCensus& census, PngCompactPlan& plan) {
  const bool opaqueGrey = census.AllGrey() && census.AllOpaque();
  if (opaqueGrey) {
    const uint8_t greyDepth = SmallestGreyDepth(census.Colours());
    // A tie goes to grey, which needs no palette. Levels 0 and 100 need 8 bits as grey but 1 bit
    // as palette indexes, so they go on to PlanPalette.
    if (greyDepth <= SmallestIndexDepth(census.Colours().size())) {
      plan.colorType = kColorTypeGray;
      plan.bitDepth = greyDepth;
      return;
    }
  }
  if (!census.TooManyColours()) {
    PlanPalette(census.Colours(), plan);
    return;
  }
  plan.bitDepth = kByteDepth;
  // Opaque grey has at most 256 levels and has returned above, so grey that gets here has alpha.
  if (census.AllGrey())
    plan.colorType = kColorTypeGrayAlpha;
  else
    plan.colorType = census.AllOpaque() ? kColorTypeRgb : kColorTypeRgba;
}

}  // namespace

// The depth must not be 0, which would divide by zero. For 4 bits, 255 / 15 = 17.
uint32_t GreyStep(uint8_t depth) {
  constexpr uint32_t kByteMax = 255;
  return kByteMax / ((1u << depth) - 1);
}

uint32_t PngCompactPlan::BitsPerPixel() const { return ChannelsOf(colorType) * bitDepth; }

PngCompactPlan ChooseCompactPlan(const PngColourCensus& census, int pngLevel) {
  PngCompactPlan plan;
  PlanColorType(census, plan);
  const bool indexed = plan.colorType == kColorTypePalette || plan.bitDepth < kByteDepth;
  const bool packed = plan.bitDepth < kByteDepth;
  if (indexed || census.MostlyFlat()) {
    plan.adaptiveFilters = false;
    plan.zlibLevel = packed ? kPackedLevel : kFlatLevel;
    plan.strategy = DeflateStrategy::dsDefault;
  } else {
    plan.adaptiveFilters = true;
    plan.zlibLevel = ZlibLevelOf(DeflateLevel::dlDefault);
    plan.strategy = DeflateStrategy::dsRunLength;
  }
  if (pngLevel != kFormatsOwnChoice) plan.zlibLevel = pngLevel;
  return plan;
}

}  // namespace talvik::png
