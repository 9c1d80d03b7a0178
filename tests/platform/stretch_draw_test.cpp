/*
 * Checks the stretch draw from its index arithmetic up to the bytes it writes. The first test
 * fixes which source index each target index takes, and the drawing tests rely on that choice for
 * their expected pixels. The middle tests cover masks, partial alpha and sources without alpha,
 * and the last one draws each combination twice, with and without the fast paths, and requires
 * identical buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/pixel_format.h"
#include "platform/stretch_draw.h"
#include "tests/support/fast_paths_off.h"
#include "tests/support/raster_layouts.h"

namespace talvik {
namespace {

// Each target index i takes the source index under its centre, (2i + 1) * source / (2 * target)
// rounded down. For 10 to 3 that is 10/6, 30/6 and 50/6, giving 1, 5 and 8.
TEST(SampleIndexes, CentreSampling) {
  EXPECT_EQ(SampleIndexes(4, 4), (std::vector<uint32_t>{0, 1, 2, 3}));
  EXPECT_EQ(SampleIndexes(4, 2), (std::vector<uint32_t>{1, 3}));
  EXPECT_EQ(SampleIndexes(2, 5), (std::vector<uint32_t>{0, 0, 1, 1, 1}));
  EXPECT_EQ(SampleIndexes(10, 3), (std::vector<uint32_t>{1, 5, 8}));
  EXPECT_EQ(SampleIndexes(7, 1), (std::vector<uint32_t>{3}));
  // The last index needs 5 * 4294967295 / 6, whose product doesn't fit in 32 bits, so the
  // arithmetic has to be wider than its result.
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
      // Each pixel gets its own colour, so a wrong pick shows. The channels repeat one byte in
      // both halves and so survive 8-bit storage.
      source.SetColor(x, y, MakeColor(static_cast<uint16_t>(x * 0x1111), static_cast<uint16_t>(y * 0x2222), 0xFFFF));
      source.SetMasked(x, y, true);  // a key-colour mask is ignored
    }
  source.SetColor(0, 1, ColorWhite);  // bottom-left white stays white

  RasterImage same;
  same.SetDescription(DescriptionForPixelFormat(PixelFormat::pf24bit, 4, 2));
  StretchDraw(same, source, PartialAlpha::OverBlack);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(ColorsEqual(same.GetColor(x, y), source.GetColor(x, y))) << x << "," << y;

  RasterImage half;
  half.SetDescription(DescriptionForPixelFormat(PixelFormat::pf24bit, 2, 1));
  StretchDraw(half, source, PartialAlpha::OverBlack);
  // Halving 4 x 2 picks columns 1 and 3, and the single row samples row 1, so both expected pixels
  // come from the bottom row.
  EXPECT_TRUE(ColorsEqual(half.GetColor(0, 0), source.GetColor(1, 1)));
  EXPECT_TRUE(ColorsEqual(half.GetColor(1, 0), source.GetColor(3, 1)));
}

// One draw of two pixels. The input alphas are 16-bit, while the expected values are the high
// bytes of what is read back. For a target without alpha the expected alphas are placeholders that
// are not compared.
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
  // Compositing depends on the image as a whole. A mix of 0 and full alpha counts as partial, so
  // the transparent pixel turns black, but an image that is transparent throughout keeps its red.
  // Half alpha gives 200 * 128 / 255 = 100, or 0x64, and a 32-bit target still stores the alpha
  // 0x80 beside that darkened red.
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
  // The alpha has to be filled in as opaque even in the mode that keeps alpha, since the source
  // has none to keep.
  EXPECT_EQ(target.GetColor(2, 2).alpha, 0xFFFF);
  // The stored byte 0x56 is widened by repetition, so the original 0x5600 reads back as 0x5656.
  EXPECT_EQ(target.GetColor(1, 2).blue, 0x5656);
  EXPECT_FALSE(HasPartialAlpha(source));
}

// Draws into a fresh target and returns its entire buffer, padding and unused bytes included.
// Comparing two such results therefore also catches a write outside the colour bytes, which
// comparing colours would miss.
std::vector<uint8_t> DrawnBytes(const RawImageDescription& targetLayout, RasterImage& source, PartialAlpha mode,
                                int width, int height) {
  RasterImage target;
  Describe(target, targetLayout, width, height);
  // Bytes no colour write may touch keep this value.
  std::fill(target.Raw().Data, target.Raw().Data + target.Raw().DataSize, uint8_t{0x5A});
  StretchDraw(target, source, mode);
  return std::vector<uint8_t>(target.Raw().Data, target.Raw().Data + target.Raw().DataSize);
}

// The byte-to-byte draw of the sampled pixels against the per-pixel colour
// path, for every pair of byte layouts (and one that is not), both modes,
// and sources opaque, with partial alpha, and with only a hidden partial
// pixel.
TEST(StretchDraw, DirectBytesEqualThePerPixelPath) {
  const RawImageDescription layouts[] = {Desc24BGR, Desc32BGRA, talvik::testing::Bgr24In32(),
                                         ReaderDescriptionForDepth(0, 0, 16)};
  // Kind 0 is opaque, kind 1 varies from pixel to pixel (pixel (1, 0) gets 37 * 257 = 0x2525), and
  // kind 2 has one translucent corner. Drawn at 3 x 2, columns 1, 3 and 5 and rows 1 and 3 are
  // sampled, so that corner is never picked, yet both paths must still agree on whether the source
  // has partial alpha.
  const auto alphaOf = [](int kind, int x, int y) -> uint16_t {
    if (kind == 0) return AlphaOpaque;
    if (kind == 1) return static_cast<uint16_t>(((x * 37 + y * 11) % 256) * 257);
    return x == 0 && y == 0 ? 0x8080 : AlphaOpaque;  // only pixel (0, 0) is translucent
  };
  for (const RawImageDescription& sourceLayout : layouts)
    for (int kind = 0; kind < 3; ++kind) {
      RasterImage source;
      Describe(source, sourceLayout, 7, 5);
      // The largest products, 6 * 0x2345, 4 * 0x3456 and 10 * 0x1111, still fit in 16 bits, so no
      // channel wraps around.
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
          source.SetColor(x, y, MakeColor(static_cast<uint16_t>(x * 0x2345), static_cast<uint16_t>(y * 0x3456),
                                          static_cast<uint16_t>((x + y) * 0x1111), alphaOf(kind, x, y)));
      for (const RawImageDescription& targetLayout : layouts)
        for (PartialAlpha mode : {PartialAlpha::KeepStraight, PartialAlpha::OverBlack})
          for (const auto& [width, height] : {std::pair{7, 5}, std::pair{3, 2}, std::pair{11, 9}}) {
            // Names the whole combination in a failure, as the byte vectors alone wouldn't tell
            // which layouts, mode or size went wrong.
            SCOPED_TRACE(::testing::Message() << "source bpp " << int{sourceLayout.BitsPerPixel} << " depth "
                                              << int{sourceLayout.Depth} << ", alpha kind " << kind << ", target bpp "
                                              << int{targetLayout.BitsPerPixel} << " depth "
                                              << int{targetLayout.Depth} << ", " << width << " x " << height);
            const std::vector<uint8_t> fast = DrawnBytes(targetLayout, source, mode, width, height);
            // Repeats the same call with the same arguments, so the only difference between the
            // two results is which path drew them.
            const std::vector<uint8_t> slow = talvik::testing::WithFastPathsOff(
                [&] { return DrawnBytes(targetLayout, source, mode, width, height); });
            EXPECT_EQ(fast, slow);
          }
    }
}

}  // namespace
}  // namespace talvik
