/*
 * Packs the choices of a whole-road run into a few leading bytes and unpacks them again. One byte
 * can hold several choices as nested digits, taken apart by remainder and division, so
 * ReadRoadChoice and RoadChoiceBytes have to share the same constants and nesting. The type bytes
 * are positions in two lists that are built on first use and then stay fixed.
 */
#include "tools/fuzz/road_input.h"

#include <algorithm>

#include "codecs/format_registry.h"
#include <iterator>

#include "road/file_type.h"

namespace talvik {

namespace {

// The depths that the remainder of the depth byte can pick; 16 bits travels as kDeepFlag instead.
constexpr int kDepthCount = 3;
// The window's road, then each resampling filter.
constexpr int kRoadCount = 1 + static_cast<int>(ResampleFilter::Lanczos3) + 1;

// The flags read above the road's values.
constexpr int kByContentFlag = 1;
constexpr int kLinearFlag = 2;
constexpr int kDeepFlag = 4;

// The member pointer picks the test, reading or writing. Formats are compared by address, so a
// window type that is also registered is not listed twice.
std::vector<const FormatDescription*> WindowTypesThen(bool (FormatDescription::*can)() const) {
  std::vector<const FormatDescription*> formats = WindowTypes();
  for (const FormatDescription* format : RegisteredFormats())
    if ((format->*can)() && std::find(formats.begin(), formats.end(), format) == formats.end())
      formats.push_back(format);
  return formats;
}

// The framings read from the width byte's values past the sides, and the
// gravities from the height byte's.
constexpr int kCoverFraming = 1;
constexpr int kContainFraming = 2;
constexpr int kCropFraming = 3;
// Indexed by the height byte divided by 64, which gives 0 to 3, so four entries cover every byte.
// Reordering them changes what stored inputs mean.
constexpr Gravity kGravities[] = {Gravity::Centre, Gravity::SouthEast, Gravity::Entropy, Gravity::Attention};

enum ChoiceOffset { kSourceTypeOffset, kOutputTypeOffset, kDepthOffset, kWidthOffset, kHeightOffset };

}  // namespace

const std::vector<const FormatDescription*>& RoadSourceFormats() {
  static const std::vector<const FormatDescription*> formats = WindowTypesThen(&FormatDescription::CanRead);
  return formats;
}

const std::vector<const FormatDescription*>& RoadOutputFormats() {
  static const std::vector<const FormatDescription*> formats = WindowTypesThen(&FormatDescription::CanWrite);
  return formats;
}

RoadChoice ReadRoadChoice(const uint8_t* bytes) {
  RoadChoice choice;
  // The remainder keeps the index within the list, which must not be empty.
  choice.sourceType = bytes[kSourceTypeOffset] % static_cast<int>(RoadSourceFormats().size());
  choice.outputType = bytes[kOutputTypeOffset] % static_cast<int>(RoadOutputFormats().size());
  choice.depth = DepthChoiceAtIndex(bytes[kDepthOffset] % kDepthCount);
  // Byte 4, for example, leaves depth index 1 and road 1, the filter with value 0, with no flags
  // set.
  const int road = bytes[kDepthOffset] / kDepthCount % kRoadCount;
  const int flags = bytes[kDepthOffset] / kDepthCount / kRoadCount;
  if (road > 0) choice.resampling = static_cast<ResampleFilter>(road - 1);
  choice.filterByContent = (flags & kByContentFlag) != 0;
  choice.linearLight = (flags & kLinearFlag) != 0;
  // Relies on the resampling and output type set above; when the test fails, the depth from the
  // remainder stands.
  if ((flags & kDeepFlag) != 0 && choice.resampling && RoadOutputFormats()[choice.outputType]->keepsDeepSamples)
    choice.depth = DepthChoice::Depth16;
  choice.width = bytes[kWidthOffset] % kRoadMaxSide + 1;
  choice.height = bytes[kHeightOffset] % kRoadMaxSide + 1;
  // A width byte of 130 gives 130 / 64 = 2, padding, and 130 % 64 + 1 = 3 pixels.
  const int framing = bytes[kWidthOffset] / kRoadMaxSide;
  choice.boxFit = framing == kCoverFraming || framing == kCropFraming ? BoxFit::Cover
                  : framing == kContainFraming                       ? BoxFit::Contain
                                                                     : BoxFit::None;
  choice.crop = framing == kCropFraming;
  choice.gravity = kGravities[bytes[kHeightOffset] / kRoadMaxSide];
  return choice;
}

std::vector<uint8_t> RoadChoiceBytes(const RoadChoice& choice) {
  std::vector<uint8_t> bytes(kRoadChoiceBytes);
  bytes[kSourceTypeOffset] = static_cast<uint8_t>(choice.sourceType);
  bytes[kOutputTypeOffset] = static_cast<uint8_t>(choice.outputType);
  const int road = choice.resampling ? static_cast<int>(*choice.resampling) + 1 : 0;
  const bool deep = choice.depth == DepthChoice::Depth16;
  const int flags = (choice.filterByContent ? kByContentFlag : 0) | (choice.linearLight ? kLinearFlag : 0) |
                    (deep ? kDeepFlag : 0);
  // The remainder has no value for 16 bits, so Auto fills its place beside the flag.
  const int depth = deep ? static_cast<int>(DepthChoice::Auto) : static_cast<int>(choice.depth);
  bytes[kDepthOffset] = static_cast<uint8_t>((flags * kRoadCount + road) * kDepthCount + depth);
  // Crop is tested first because a crop read from bytes also carries BoxFit::Cover and would
  // otherwise be written as a plain cover.
  const int framing = choice.crop ? kCropFraming
                      : choice.boxFit == BoxFit::Cover   ? kCoverFraming
                      : choice.boxFit == BoxFit::Contain ? kContainFraming
                                                         : 0;
  int gravity = 0;
  for (int i = 0; i < static_cast<int>(std::size(kGravities)); ++i)
    if (kGravities[i] == choice.gravity) gravity = i;
  // With sides of 1 to 64 the largest value is 3 * 64 + 64 - 1 = 255, which just fits the byte.
  bytes[kWidthOffset] = static_cast<uint8_t>(framing * kRoadMaxSide + choice.width - 1);
  bytes[kHeightOffset] = static_cast<uint8_t>(gravity * kRoadMaxSide + choice.height - 1);
  return bytes;
}

}  // namespace talvik
