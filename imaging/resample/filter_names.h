// The names by which users choose a resampling filter, shared by the batch
// tool and the benchmarks.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imaging/resample/resample_filter.h"

namespace talvik {

// "nearest", "box", "triangle", "catrom", "mitchell", "lanczos3" (exactly,
// lower case); nothing for any other text.
std::optional<ResampleFilter> FilterFromName(std::string_view name);

std::string_view FilterName(ResampleFilter filter);

// Every name in order, joined by "|", for usage texts.
std::string FilterNameList();

}  // namespace talvik
