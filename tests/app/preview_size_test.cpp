#include <gtest/gtest.h>

#include "app/core/preview_rect.h"

namespace talvik {
namespace {

TEST(ProportionalSize, FitsTheAreaKeepingProportions) {
  const struct {
    int pw, ph, aw, ah, w, h;
  } cases[] = {
      {100, 50, 384, 271, 384, 192},    // enlarged to the full width
      {1000, 2000, 384, 271, 135, 271}, // too high: full height
      {384, 271, 384, 271, 384, 271},
      {1, 1, 384, 271, 271, 271},
      {0, 10, 384, 271, 0, 0},          // nothing is drawn
      {30000, 1, 384, 271, 384, 0},
  };
  for (const auto& c : cases) {
    const PreviewRect r = ProportionalSize(c.pw, c.ph, c.aw, c.ah);
    EXPECT_EQ(r.width, c.w) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.height, c.h) << c.pw << "x" << c.ph;
  }
}

}  // namespace
}  // namespace talvik
