/*
 * Checks that filter names convert to filters and back, that their listed order and spelling stay
 * fixed, and that near misses are turned down.
 */
#include "imaging/resample/filter_names.h"

#include <gtest/gtest.h>

namespace talvik {
namespace {

TEST(FilterNames, EveryFilterRoundTripsThroughItsName) {
  for (ResampleFilter filter : {ResampleFilter::Nearest, ResampleFilter::Box, ResampleFilter::Triangle,
                                ResampleFilter::CatmullRom, ResampleFilter::Mitchell, ResampleFilter::Lanczos3})
    EXPECT_EQ(FilterFromName(FilterName(filter)), filter) << FilterName(filter);
  EXPECT_EQ(FilterFromName("catrom"), ResampleFilter::CatmullRom);
  EXPECT_EQ(FilterNameList(), "nearest|box|triangle|catrom|mitchell|lanczos3");
}

TEST(FilterNames, UnknownNamesAreRefused) {
  // Matching is exact: different case, a shortened name, a trailing space or a longer spelling
  // yields no filter.
  for (const char* name : {"", "Lanczos3", "lanczos", "lanczos3 ", "catmullrom", "bicubic"})
    EXPECT_FALSE(FilterFromName(name).has_value()) << '"' << name << '"';
}

}  // namespace
}  // namespace talvik
