// The framing of thumbnails: gravities, cover windows, crop boxes and
// colours as typed, boxes turned into stored pixels, padding rows and the
// smart crop's choice of window.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "codecs/format_description.h"
#include "imaging/exception.h"
#include "imaging/orientation.h"
#include "road/background.h"
#include "road/framing.h"
#include "road/padded_rows.h"
#include "road/smart_crop.h"

namespace talvik {
namespace {

// Every gravity's window of a wide region (slack along x) and of a tall one
// (slack along y), for a square box: the slack is 200 pixels, split
// 0 / 100 / 200 by the compass point.
TEST(Framing, CoverWindowOfEveryGravity) {
  struct Case {
    Gravity gravity;
    uint64_t x;  // of 600 x 400 cut to 400 x 400
    uint64_t y;  // of 400 x 600 cut to 400 x 400
  } cases[] = {
      {Gravity::Centre, 100, 100},   {Gravity::North, 100, 0},      {Gravity::South, 100, 200},
      {Gravity::East, 200, 100},     {Gravity::West, 0, 100},       {Gravity::NorthEast, 200, 0},
      {Gravity::NorthWest, 0, 0},    {Gravity::SouthEast, 200, 200}, {Gravity::SouthWest, 0, 200},
  };
  for (const Case& c : cases) {
    const PixelBox wide = CoverWindow({10, 20, 600, 400}, 300, 300, c.gravity);
    EXPECT_EQ(wide, (PixelBox{10 + c.x, 20, 400, 400})) << static_cast<int>(c.gravity);
    const PixelBox tall = CoverWindow({0, 0, 400, 600}, 300, 300, c.gravity);
    EXPECT_EQ(tall, (PixelBox{0, c.y, 400, 400})) << static_cast<int>(c.gravity);
  }
  // An odd slack rounds the middle down; the box's shape, not its size,
  // sets the window; a region of the box's shape is kept whole.
  EXPECT_EQ(CoverWindow({0, 0, 401, 100}, 2, 1, Gravity::Centre), (PixelBox{100, 0, 200, 100}));
  EXPECT_EQ(CoverWindow({0, 0, 7, 5}, 1000, 1, Gravity::Centre), (PixelBox{0, 2, 7, 1}));
  EXPECT_EQ(CoverWindow({0, 0, 300, 200}, 30, 20, Gravity::SouthEast), (PixelBox{0, 0, 300, 200}));
}

TEST(Framing, GravityNamesAndOffsets) {
  EXPECT_EQ(GravityNamed("center"), Gravity::Centre);
  EXPECT_EQ(GravityNamed("centre"), Gravity::Centre);
  EXPECT_EQ(GravityNamed("southwest"), Gravity::SouthWest);
  EXPECT_EQ(GravityNamed("attention"), Gravity::Attention);
  EXPECT_FALSE(GravityNamed("middle"));
  EXPECT_FALSE(GravityNamed("North"));
  // A piece as long as the side, or longer, lies at 0.
  EXPECT_EQ(GravityOffset(Gravity::SouthEast, 10, 10, true), 0u);
  EXPECT_EQ(GravityOffset(Gravity::SouthEast, 10, 3, true), 7u);
  EXPECT_EQ(GravityOffset(Gravity::Entropy, 10, 3, false), 3u);
}

TEST(Framing, CropBoxesAsTyped) {
  EXPECT_EQ(ParseCropBox("100x50+7+9"), (PixelBox{7, 9, 100, 50}));
  EXPECT_EQ(ParseCropBox("100X50"), (PixelBox{0, 0, 100, 50}));
  for (const char* bad : {"", "100", "100x", "x50", "100x50+7", "100x50+7+", "100x50-7+9", "100x50+7+9+1", "0x50",
                          "100x0+1+1", "100x50 +7+9", "99999999999x1"}) {
    EXPECT_THROW(ParseCropBox(bad), std::invalid_argument) << bad;
  }
  EXPECT_EQ(ClipCropBox({90, 10, 50, 500}, 100, 80), (PixelBox{90, 10, 10, 70}));
  try {
    ClipCropBox({100, 0, 5, 5}, 100, 80);
    FAIL() << "a box right of the picture was taken";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Crop box 5x5+100+0 lies outside the picture (100 x 80)");
  }
  EXPECT_THROW(ClipCropBox({0, 80, 5, 5}, 100, 80), ImageException);
  // An empty picture (a header that declares no rows) leaves nothing of any box.
  EXPECT_THROW(ClipCropBox({0, 0, 5, 5}, 100, 0), ImageException);
}

TEST(Framing, ColoursAsTyped) {
  EXPECT_EQ(ParseColour("#FF8000"), (Colour8{255, 128, 0, 255}));
  EXPECT_EQ(ParseColour("#ff800040"), (Colour8{255, 128, 0, 64}));
  EXPECT_EQ(ParseColour("white"), (Colour8{255, 255, 255, 255}));
  EXPECT_EQ(ParseColour("black"), (Colour8{0, 0, 0, 255}));
  EXPECT_EQ(ParseColour("transparent"), (Colour8{0, 0, 0, 0}));
  for (const char* bad : {"", "#fff", "#ff80001", "ff8000", "#gg8000", "White", "#ff8000ff00"})
    EXPECT_THROW(ParseColour(bad), std::invalid_argument) << bad;
}

// For every orientation, the stored box of an upright box holds exactly the
// pixels the upright box shows of the turned picture.
TEST(Framing, StoredBoxHoldsTheUprightBoxesPixels) {
  constexpr uint32_t kWidth = 7;
  constexpr uint32_t kHeight = 5;
  const RowLayout stored{kWidth, kHeight, 1, 2};
  std::vector<uint16_t> pixels(kWidth * kHeight);
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint16_t>(i);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const RowLayout upright = OrientedLayout(stored, orientation);
    std::vector<uint16_t> turned(pixels.size());
    OrientImage(stored, reinterpret_cast<const uint8_t*>(pixels.data()), orientation,
                reinterpret_cast<uint8_t*>(turned.data()));
    const PixelBox box{1, 2, upright.width - 3, upright.height - 2};
    std::vector<bool> shown(pixels.size(), false);
    for (uint64_t v = box.y; v < box.y + box.height; ++v)
      for (uint64_t u = box.x; u < box.x + box.width; ++u) shown[turned[v * upright.width + u]] = true;
    const PixelBox inStore = StoredBox(orientation, kWidth, kHeight, box);
    for (uint32_t y = 0; y < kHeight; ++y)
      for (uint32_t x = 0; x < kWidth; ++x) {
        const bool inside = x >= inStore.x && x < inStore.x + inStore.width && y >= inStore.y &&
                            y < inStore.y + inStore.height;
        EXPECT_EQ(inside, shown[y * kWidth + x]) << "orientation " << orientation << " at " << x << ", " << y;
      }
  }
}

TEST(Framing, ScaledBoxRoundsItsEdgesWithinThePicture) {
  EXPECT_EQ(ScaledBox({100, 50, 200, 100}, 400, 200, 100, 50), (PixelBox{25, 13, 50, 25}));
  EXPECT_EQ(ScaledBox({399, 0, 1, 200}, 400, 200, 50, 25), (PixelBox{49, 0, 1, 25}));
  EXPECT_EQ(ScaledBox({0, 0, 400, 200}, 400, 200, 400, 200), (PixelBox{0, 0, 400, 200}));
}

struct Collected : RowSink {
  explicit Collected(size_t rowBytes) : rowBytes(rowBytes) {}
  void WriteRow(const uint8_t* row) override { rows.insert(rows.end(), row, row + rowBytes); }
  size_t rowBytes;
  std::vector<uint8_t> rows;
};

// Grey rows padded with a coloured, half-transparent background become
// RGBA, the picture at its place; 16-bit samples take the background's
// levels times 257.
TEST(Framing, PaddedRowsPlaceThePictureOnTheBackground) {
  const RowLayout picture{2, 1, 1, 1};
  const Colour8 background{10, 20, 30, 128};
  const RowLayout padded = PaddedLayout(picture, 4, 3, background);
  ASSERT_EQ(padded.channels, 4u);
  Collected out(padded.RowBytes());
  PaddedRows rows(picture, {1, 1, 2, 1}, padded, background, out);
  const uint8_t row[] = {200, 201};
  rows.WriteRow(row);
  rows.Finish();
  std::vector<uint8_t> expected;
  const std::vector<uint8_t> fill = {10, 20, 30, 128};
  for (int i = 0; i < 12; ++i) expected.insert(expected.end(), fill.begin(), fill.end());
  const uint8_t inside[] = {200, 200, 200, 255, 201, 201, 201, 255};
  std::copy(inside, inside + 8, expected.begin() + 16 + 4);
  EXPECT_EQ(out.rows, expected);

  const RowLayout wide{1, 1, 3, 2};
  EXPECT_EQ(PaddedLayout(wide, 1, 2, {255, 255, 255, 255}).channels, 3u);
  EXPECT_EQ(PaddedLayout(RowLayout{1, 1, 1, 1}, 1, 2, {7, 7, 7, 255}).channels, 1u);
  const RowLayout wideOut = PaddedLayout(wide, 1, 2, {255, 0, 1, 255});
  Collected wideRows(wideOut.RowBytes());
  PaddedRows widePadded(wide, {0, 1, 1, 1}, wideOut, {255, 0, 1, 255}, wideRows);
  const uint16_t sample[] = {1, 2, 3};
  widePadded.WriteRow(reinterpret_cast<const uint8_t*>(sample));
  widePadded.Finish();
  std::vector<uint16_t> levels(6);
  std::memcpy(levels.data(), wideRows.rows.data(), 12);
  EXPECT_EQ(levels, (std::vector<uint16_t>{65535, 0, 257, 1, 2, 3}));
}

// A flat grey picture three windows long with a detailed patch (noise, of
// strong edges, saturated colours) in one third: both smart gravities keep
// a window that holds the whole patch, along either side.
TEST(Framing, SmartCropFindsADetailedPatchInEachThird) {
  constexpr uint32_t kLong = 900;
  constexpr uint32_t kShort = 200;
  constexpr uint32_t kPatch = 80;
  std::mt19937 random(7);
  for (const bool vertical : {false, true}) {
    for (uint32_t third = 0; third < 3; ++third) {
      const RowLayout layout{vertical ? kShort : kLong, vertical ? kLong : kShort, 3, 1};
      std::vector<uint8_t> pixels(layout.RowBytes() * layout.height, 128);
      const uint32_t patchStart = third * (kLong / 3) + 100;
      for (uint32_t along = patchStart; along < patchStart + kPatch; ++along)
        for (uint32_t across = 60; across < 60 + kPatch; ++across)
          for (uint32_t c = 0; c < 3; ++c) {
            const uint32_t x = vertical ? across : along;
            const uint32_t y = vertical ? along : across;
            pixels[y * layout.RowBytes() + x * 3 + c] = static_cast<uint8_t>(random());
          }
      for (const Gravity gravity : {Gravity::Entropy, Gravity::Attention}) {
        const uint64_t offset = SmartCropOffset(layout, pixels.data(), kLong / 3, vertical, gravity);
        EXPECT_LE(offset, patchStart) << third << (vertical ? " vertical " : " ") << static_cast<int>(gravity);
        EXPECT_GE(offset + kLong / 3, patchStart + kPatch)
            << third << (vertical ? " vertical " : " ") << static_cast<int>(gravity);
      }
    }
  }
  // A flat picture is cut in the middle.
  const RowLayout flat{300, 100, 1, 1};
  const std::vector<uint8_t> grey(300 * 100, 90);
  EXPECT_EQ(SmartCropOffset(flat, grey.data(), 100, false, Gravity::Entropy), 100u);
  EXPECT_EQ(SmartCropOffset(flat, grey.data(), 100, false, Gravity::Attention), 100u);
}

// Transparent pixels are laid over the thumbnail's colour where the result
// keeps no alpha: white by default for a format without alpha, the
// background asked for otherwise (over white where it is not opaque).
TEST(Framing, FlattenColours) {
  FormatDescription noAlpha;
  noAlpha.keepsAlpha = false;
  FormatDescription alpha;
  alpha.keepsAlpha = true;
  EXPECT_EQ(FlattenColourOf(std::nullopt, noAlpha), (Colour8{255, 255, 255, 255}));
  EXPECT_FALSE(FlattenColourOf(std::nullopt, alpha));
  EXPECT_EQ(FlattenColourOf(Colour8{0, 0, 0, 255}, alpha), (Colour8{0, 0, 0, 255}));
  EXPECT_EQ(FlattenColourOf(Colour8{0, 0, 0, 0}, noAlpha), (Colour8{255, 255, 255, 255}));
  EXPECT_EQ(FlattenColourOf(Colour8{0, 100, 255, 128}, noAlpha), (Colour8{127, 177, 255, 255}));
}

}  // namespace
}  // namespace talvik
