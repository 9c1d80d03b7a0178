#include <gtest/gtest.h>

#include "platform/pixel_format.h"
#include "platform/stretch_draw.h"

namespace talvik {
namespace {

TEST(SampleIndexes, CentreSampling) {
  EXPECT_EQ(SampleIndexes(4, 4), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(SampleIndexes(4, 2), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(SampleIndexes(2, 5), (std::vector<uint32_t>{0, 0, 1, 1, 1}));
  EXPECT_EQ(SampleIndexes(10, 3), (std::vector<uint32_t>{1, 5, 8}));
  EXPECT_EQ(SampleIndexes(7, 1), (std::vector<uint32_t>{3}));
  const std::vector<uint32_t> big = SampleIndexes(0xFFFFFFFFu, 3);
  EXPECT_EQ(big[2], 3579139412u);  // no 32-bit overflow
}

void Describe(RasterImage& image, const RawImageDescription& layout, int width, int height) {
  image.SetDescription(WithSize(layout, static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
}

TEST(StretchDraw, CopiesOneToOneWithoutMaskingAndPicksPixelsWhenResizing) {
  RasterImage source;
  source.SetDescription(WithSize(Desc24BGRMasked, 4, 2));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) {
      source.SetColor(x, y, MakeColor(static_cast<uint16_t>(x * 0x1111), static_cast<uint16_t>(y * 0x2222), 0xFFFF));
      source.SetMasked(x, y, true);  // a key-colour mask is ignored
    }
  source.SetColor(0, 1, ColorWhite);  // bottom-left white stays white

  RasterImage same;
  same.SetDescription(DescriptionForPixelFormat(pf24bit, 4, 2));
  StretchDraw(same, source, PartialAlpha::OverBlack);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(ColorsEqual(same.GetColor(x, y), source.GetColor(x, y))) << x << "," << y;

  RasterImage half;
  half.SetDescription(DescriptionForPixelFormat(pf24bit, 2, 1));
  StretchDraw(half, source, PartialAlpha::OverBlack);
  EXPECT_TRUE(ColorsEqual(half.GetColor(0, 0), source.GetColor(1, 1)));
  EXPECT_TRUE(ColorsEqual(half.GetColor(1, 0), source.GetColor(3, 1)));
}

struct AlphaCase {
  const char* name;
  uint16_t alphas[2];
  PartialAlpha mode;
  bool targetAlpha;
  uint8_t expectRed[2];
  uint8_t expectAlpha[2];
};

// A two-pixel 32-bit source of red 0xC8 with the given alphas, drawn 1:1.
TEST(StretchDraw, PartialAlphaIsKeptOrCompositedOverBlack) {
  const AlphaCase cases[] = {
      {"partial, kept", {0x8080, 0xFFFF}, PartialAlpha::KeepStraight, true, {0xC8, 0xC8}, {0x80, 0xFF}},
      {"partial, over black, 32-bit", {0x8080, 0xFFFF}, PartialAlpha::OverBlack, true, {0x64, 0xC8}, {0x80, 0xFF}},
      {"partial, over black, 24-bit", {0x8080, 0xFFFF}, PartialAlpha::OverBlack, false, {0x64, 0xC8}, {0, 0}},
      {"both extremes count as partial", {0, 0xFFFF}, PartialAlpha::OverBlack, false, {0, 0xC8}, {0, 0}},
      {"all transparent is copied", {0, 0}, PartialAlpha::OverBlack, true, {0xC8, 0xC8}, {0, 0}},
      {"all opaque is copied", {0xFFFF, 0xFFFF}, PartialAlpha::OverBlack, true, {0xC8, 0xC8}, {0xFF, 0xFF}},
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.name);
    RasterImage source;
    Describe(source, Desc32BGRA, 2, 1);
    for (int x = 0; x < 2; ++x) source.SetColor(x, 0, MakeColor(0xC8C8, 0, 0, c.alphas[x]));
    RasterImage target;
    Describe(target, c.targetAlpha ? Desc32BGRA : Desc24BGR, 2, 1);
    StretchDraw(target, source, c.mode);
    for (int x = 0; x < 2; ++x) {
      const Rgba16 got = target.GetColor(x, 0);
      EXPECT_EQ(got.red >> 8, c.expectRed[x]);
      if (c.targetAlpha) {
        EXPECT_EQ(got.alpha >> 8, c.expectAlpha[x]);
      }
    }
  }
}

TEST(StretchDraw, SourceWithoutAlphaGivesOpaqueThirtyTwoBitPixels) {
  RasterImage source;
  Describe(source, Desc24BGR, 1, 1);
  source.SetColor(0, 0, MakeColor(0x1200, 0x3400, 0x5600));
  RasterImage target;
  Describe(target, Desc32BGRA, 3, 3);
  StretchDraw(target, source, PartialAlpha::KeepStraight);
  EXPECT_EQ(target.GetColor(2, 2).alpha, 0xFFFF);
  EXPECT_EQ(target.GetColor(1, 2).blue, 0x5656);
  EXPECT_FALSE(HasPartialAlpha(source));
}

}  // namespace
}  // namespace talvik
