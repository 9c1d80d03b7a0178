// The input of the whole-road fuzz target: a few leading bytes choose the
// source's type, the result's type, the bit depth and the target size; the
// rest is the source file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "road/resize_request.h"

namespace talvik {

// The types are indices into RoadSourceFormats and RoadOutputFormats, which
// begin with the window's types in their order (road/file_type.h), so that
// inputs made before the other formats keep theirs.
struct RoadChoice {
  int sourceType = 0;
  int outputType = 0;
  // Depth16 is read from a flag above the others, and taken only by the
  // resampling road into a format that keeps 16-bit samples.
  DepthChoice depth = DepthChoice::Depth24;
  // The window's road, or the resampling road with this filter at exactly
  // width x height. Read from the depth byte's higher values, so that inputs
  // made before the resampling road still take the window's.
  std::optional<ResampleFilter> resampling;
  // With resampling: the filter is the default one, which flat art that
  // shrinks replaces with the box filter (as talvik-batch --size without
  // --filter does), and the filters work in linear light. Read from the
  // depth byte's values above those of the road, so that older inputs
  // keep their road.
  bool filterByContent = false;
  bool linearLight = false;
  int width = 1;       // 1 .. kRoadMaxSide
  int height = 1;
  // With resampling: the result exactly width x height, or cut to that box
  // by the gravity (from a cover), padded to it, or a crop box of the
  // source's top left width x height pixels covering it. Read from the
  // side bytes' values past kRoadMaxSide.
  BoxFit boxFit = BoxFit::None;
  bool crop = false;
  Gravity gravity = Gravity::Centre;
};

// The window's types, then every other format the build reads, or writes.
const std::vector<const FormatDescription*>& RoadSourceFormats();
const std::vector<const FormatDescription*>& RoadOutputFormats();

// Targets stay small: the road's cost should lie in decoding the source.
constexpr int kRoadMaxSide = 64;
constexpr size_t kRoadChoiceBytes = 5;

// Needs kRoadChoiceBytes bytes; every byte value maps to a valid choice.
RoadChoice ReadRoadChoice(const uint8_t* bytes);

// The leading bytes that make ReadRoadChoice answer the choice.
std::vector<uint8_t> RoadChoiceBytes(const RoadChoice& choice);

}  // namespace talvik
