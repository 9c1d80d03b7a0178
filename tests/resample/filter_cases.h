// The filters, for tests that run over all of them.
#pragma once

#include <array>
#include <string>

#include "imaging/resample/filter_names.h"

namespace talvik::testing {

inline constexpr std::array<ResampleFilter, 6> kAllFilters{ResampleFilter::Nearest,  ResampleFilter::Box,
                                                           ResampleFilter::Triangle, ResampleFilter::CatmullRom,
                                                           ResampleFilter::Mitchell, ResampleFilter::Lanczos3};

inline std::string FilterText(ResampleFilter filter) { return std::string(FilterName(filter)); }

}  // namespace talvik::testing
