#include "tools/fuzz/road_input.h"

#include "road/file_type.h"

namespace talvik {

namespace {

constexpr int kDepthCount = 3;
// The window's road, then each resampling filter.
constexpr int kRoadCount = 1 + static_cast<int>(ResampleFilter::Lanczos3) + 1;

// The flags read above the road's values.
constexpr int kByContentFlag = 1;
constexpr int kLinearFlag = 2;

enum ChoiceOffset { kSourceTypeOffset, kOutputTypeOffset, kDepthOffset, kWidthOffset, kHeightOffset };

}  // namespace

RoadChoice ReadRoadChoice(const uint8_t* bytes) {
  RoadChoice choice;
  const auto types = static_cast<int>(WindowTypes().size());
  choice.sourceType = bytes[kSourceTypeOffset] % types;
  choice.outputType = bytes[kOutputTypeOffset] % types;
  choice.depth = DepthChoiceAtIndex(bytes[kDepthOffset] % kDepthCount);
  const int road = bytes[kDepthOffset] / kDepthCount % kRoadCount;
  const int flags = bytes[kDepthOffset] / kDepthCount / kRoadCount;
  if (road > 0) choice.resampling = static_cast<ResampleFilter>(road - 1);
  choice.filterByContent = (flags & kByContentFlag) != 0;
  choice.linearLight = (flags & kLinearFlag) != 0;
  choice.width = bytes[kWidthOffset] % kRoadMaxSide + 1;
  choice.height = bytes[kHeightOffset] % kRoadMaxSide + 1;
  return choice;
}

std::vector<uint8_t> RoadChoiceBytes(const RoadChoice& choice) {
  std::vector<uint8_t> bytes(kRoadChoiceBytes);
  bytes[kSourceTypeOffset] = static_cast<uint8_t>(choice.sourceType);
  bytes[kOutputTypeOffset] = static_cast<uint8_t>(choice.outputType);
  const int road = choice.resampling ? static_cast<int>(*choice.resampling) + 1 : 0;
  const int flags = (choice.filterByContent ? kByContentFlag : 0) | (choice.linearLight ? kLinearFlag : 0);
  bytes[kDepthOffset] = static_cast<uint8_t>((flags * kRoadCount + road) * kDepthCount + static_cast<int>(choice.depth));
  bytes[kWidthOffset] = static_cast<uint8_t>(choice.width - 1);
  bytes[kHeightOffset] = static_cast<uint8_t>(choice.height - 1);
  return bytes;
}

}  // namespace talvik
