/*
 * Pins down the gray conversion of 16-bit colours and the palette's bookkeeping: when its capacity
 * grows, how lookups and writes may append, and in which order colours are gathered from an image
 * or another palette. Each test builds its own palettes, and within a test the steps depend on the
 * entries left by the earlier ones.
 */
#include <gtest/gtest.h>

#include "imaging/exception.h"
#include "imaging/memory_image.h"
#include "imaging/palette.h"
#include "imaging/rgba16.h"

namespace talvik {
namespace {

struct GrayCase {
  Rgba16 color;
  uint16_t gray;
};

TEST(ColorToGray, WeightsRoundingAndLimits) {
  const GrayCase cases[] = {
      {ColorWhite, 65535},
      {ColorBlack, 0},
      {MakeColor(0xFFFF, 0, 0), 19595},  // 19594.965
      {MakeColor(0, 0xFFFF, 0), 38469},  // 38469.045
      {MakeColor(0, 0, 0xFFFF), 7471},   // 7470.99
      {MakeColor(2, 0, 0), 1},           // 0.598
      {MakeColor(0, 0, 0x8000), 3736},   // 3735.552
  };
  for (const GrayCase& c : cases)
    EXPECT_EQ(ColorToGray(c.color), c.gray) << c.color.red << "," << c.color.green << "," << c.color.blue;
}

TEST(ColorToGray, AlphaPlaysNoPart) {
  EXPECT_EQ(ColorToGray(MakeColor(1000, 2000, 3000, 0)), ColorToGray(MakeColor(1000, 2000, 3000)));
}

TEST(Palette, GrowthStepsFollowTheCapacityRule) {
  Palette palette;
  EXPECT_EQ(palette.Capacity(), 0);
  palette.Add(ColorBlack);
  EXPECT_EQ(palette.Capacity(), 32);
  // Adds 32 more colours; the 33rd entry no longer fits in 32 and forces the next step.
  for (int i = 1; i < 33; ++i) palette.Add(MakeColor(static_cast<uint16_t>(i), 0, 0));
  EXPECT_EQ(palette.Capacity(), 256);
  for (int i = 33; i < 257; ++i) palette.Add(MakeColor(static_cast<uint16_t>(i), 0, 0));
  EXPECT_EQ(palette.Capacity(), 512);
  EXPECT_EQ(palette.Count(), 257);

  Palette sized(20);
  // The 21st colour is the first beyond the initial room. Equal colours each take an entry,
  // otherwise nothing would grow.
  for (int i = 0; i < 21; ++i) sized.Add(ColorWhite);
  EXPECT_EQ(sized.Capacity(), 256);  // 17..128 jumps to 256
}

TEST(Palette, SetCountFillsBlackAndKeepsCapacityWhenShrinking) {
  Palette palette;
  palette.SetCount(3);
  EXPECT_EQ(palette.Count(), 3);
  EXPECT_EQ(palette.Capacity(), 11);  // n + 8
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ColorsEqual(palette.GetColor(i), ColorBlack));
  // Applying n + 8 again would give 9; shrinking leaves the 11 entries of room alone.
  palette.SetCount(1);
  EXPECT_EQ(palette.Capacity(), 11);
}

TEST(Palette, IndexOfSearchesFromTheEndAndAppendsMissingColours) {
  Palette palette;
  palette.Add(ColorWhite);
  palette.Add(ColorBlack);
  palette.Add(ColorWhite);
  EXPECT_EQ(palette.IndexOf(ColorWhite), 2);
  // A lookup can change the palette: the missing colour lands at the old count, 3.
  EXPECT_EQ(palette.IndexOf(ColorTransparent), 3);
  EXPECT_EQ(palette.Count(), 4);
}

TEST(Palette, SetColorAppendsAtCountAndChecksOtherwise) {
  Palette palette;
  palette.SetColor(0, ColorWhite);
  EXPECT_EQ(palette.Count(), 1);
  try {
    // With one entry, index 1 would still append; 5 would leave a gap and throws.
    palette.SetColor(5, ColorWhite);
    FAIL() << "no exception";
  } catch (const ImageException& e) {
    EXPECT_STREQ(e.what(), "Invalid palette index 5");
  }
  EXPECT_THROW(palette.GetColor(-1), ImageException);
}

TEST(Palette, BuildScansColumnByColumnAndMergeCopyFromKeepOrder) {
  MemoryImage image(2, 2);
  const Rgba16 a = MakeColor(1, 0, 0), b = MakeColor(2, 0, 0), c = MakeColor(3, 0, 0);
  image.SetColor(0, 0, a);
  image.SetColor(1, 0, b);  // top row: a b
  image.SetColor(0, 1, c);  // bottom row: c a
  image.SetColor(1, 1, a);
  Palette palette;
  // The scan meets a, c, b, a, and the repeated a adds no entry.
  palette.Build(image);
  ASSERT_EQ(palette.Count(), 3);
  EXPECT_TRUE(ColorsEqual(palette.GetColor(0), a));
  EXPECT_TRUE(ColorsEqual(palette.GetColor(1), c));  // column 0 before column 1
  EXPECT_TRUE(ColorsEqual(palette.GetColor(2), b));

  Palette other;
  other.Add(c);
  // c is already there, so just a and b are appended, giving c, a, b.
  other.Merge(palette);
  EXPECT_EQ(other.Count(), 3);
  EXPECT_TRUE(ColorsEqual(other.GetColor(1), a));
  // Replaces the entries instead of appending: a now comes first.
  other.CopyFrom(palette);
  EXPECT_TRUE(ColorsEqual(other.GetColor(0), a));
  EXPECT_EQ(other.Count(), 3);
}

}  // namespace
}  // namespace talvik
