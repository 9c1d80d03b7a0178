#include <gtest/gtest.h>

#include <vector>

#include "app/core/preview.h"
#include "platform/graphic.h"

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

// Three columns drawn five wide pick columns 0, 0, 1, 2, 2 (centre
// sampling); the bytes are blue, green, red and alpha, high bytes only.
TEST(SamplePreviewPixels, PicksSourcePixelsByCentreSampling) {
  Graphic picture(BuiltFormat("PNG"));
  picture.SetSize(3, 1);
  picture.SetPixelFormat(PixelFormat::pf32bit);
  RasterImage& raster = picture.Raster();
  for (int x = 0; x < 3; ++x)
    raster.SetColor(x, 0, Rgba16{static_cast<uint16_t>(0x1000 * (x + 1) + 0xFF), 0x2000, 0x3000, 0x8080});
  std::vector<uint8_t> pixels(5 * 4 * 2, 0xEE);
  SamplePreviewPixels(raster, 5, 2, 4, 2, pixels.data(), 5 * 4);
  const uint8_t expectedRed[] = {0x10, 0x10, 0x20, 0x30};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      const uint8_t* p = &pixels[static_cast<size_t>(y * 20 + x * 4)];
      EXPECT_EQ(p[0], 0x30);
      EXPECT_EQ(p[1], 0x20);
      EXPECT_EQ(p[2], expectedRed[x]) << x;
      EXPECT_EQ(p[3], 0x80);
    }
  EXPECT_EQ(pixels[16], 0xEE) << "the column past the shown width is left alone";
}

}  // namespace
}  // namespace talvik
