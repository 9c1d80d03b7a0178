// Framed thumbnails end to end: cover crops by every gravity, crop boxes,
// padding colours and places, transparency laid over a background, and the
// smart crop, read back from the encoded results.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "imaging/exception.h"
#include "platform/graphic.h"
#include "road/resize_file.h"
#include "tests/support/image_files.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint8_t kRgbType = 2;
constexpr uint8_t kRgbaType = 6;

// A PNG file of `channels` (3 or 4) samples made by `sample`(x, y, channel).
template <typename Sample>
fs::path WritePng(const TempFolder& folder, const std::string& name, uint32_t width, uint32_t height,
                  uint32_t channels, Sample sample) {
  std::vector<Bytes> rows(height, Bytes(size_t{width} * channels));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (uint32_t c = 0; c < channels; ++c) rows[y][x * channels + c] = sample(x, y, c);
  const Bytes file =
      PngFile(Ihdr(width, height, 8, channels == 4 ? kRgbaType : kRgbType), {Chunk("IDAT", Zlib(FilteredRows(rows)))});
  return folder.Write(name, std::string(file.begin(), file.end()));
}

// Each pixel tells where it is: red its column, green its row.
uint8_t Where(uint32_t x, uint32_t y, uint32_t c) { return static_cast<uint8_t>(c == 0 ? x : c == 1 ? y : 7); }

ResizeRequest BoxRequest(const fs::path& source, uint32_t width, uint32_t height, Fit fit, Gravity gravity) {
  ResizeRequest request = RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "0");
  request.geometry = GeometryOfBox(width, height, fit);
  request.filter = ResampleFilter::Lanczos3;
  request.boxFit = fit == Fit::Cover ? BoxFit::Cover : fit == Fit::Contain ? BoxFit::Contain : BoxFit::None;
  request.gravity = gravity;
  return request;
}

struct Result {
  RowLayout layout;
  std::vector<uint8_t> samples;  // 4 channels a pixel
  const uint8_t* At(uint32_t x, uint32_t y) const { return samples.data() + (size_t{y} * layout.width + x) * 4; }
};

Result Framed(const ResizeRequest& request, const char* format = "PNG") {
  EncodedResult encoded;
  ResizeToMemory(request, encoded);
  Graphic picture(BuiltFormat(format));
  picture.LoadFromStream(encoded.bytes);
  Result result;
  result.layout = {static_cast<uint32_t>(picture.Width()), static_cast<uint32_t>(picture.Height()), 4, 1};
  result.samples = SamplesOf(picture.Raster(), result.layout);
  return result;
}

// A cover crop at the box's own scale copies the window the gravity
// chooses, pixel for pixel: of a wide picture along its columns, of a tall
// one along its rows.
TEST(FramingRoad, CoverCropsAtEveryGravity) {
  TempFolder folder;
  const fs::path wide = WritePng(folder, "wide.png", 250, 150, 3, Where);
  const fs::path tall = WritePng(folder, "tall.png", 150, 250, 3, Where);
  struct Case {
    Gravity gravity;
    uint32_t x;  // of the wide picture; the slack is 100
    uint32_t y;  // of the tall one
  } cases[] = {{Gravity::Centre, 50, 50},     {Gravity::North, 50, 0},       {Gravity::South, 50, 100},
               {Gravity::East, 100, 50},      {Gravity::West, 0, 50},        {Gravity::NorthEast, 100, 0},
               {Gravity::NorthWest, 0, 0},    {Gravity::SouthEast, 100, 100}, {Gravity::SouthWest, 0, 100}};
  for (const Case& c : cases) {
    for (const bool isWide : {true, false}) {
      const Result result = Framed(BoxRequest(isWide ? wide : tall, 150, 150, Fit::Cover, c.gravity));
      ASSERT_EQ(result.layout.width, 150u);
      ASSERT_EQ(result.layout.height, 150u);
      const uint32_t atX = isWide ? c.x : 0;
      const uint32_t atY = isWide ? 0 : c.y;
      for (const uint32_t corner : {0u, 149u}) {
        EXPECT_EQ(result.At(corner, corner)[0], atX + corner) << static_cast<int>(c.gravity) << " wide " << isWide;
        EXPECT_EQ(result.At(corner, corner)[1], atY + corner) << static_cast<int>(c.gravity) << " wide " << isWide;
      }
    }
  }
}

// --crop takes its box of the source first, before any size; a shrunk
// cover of a crop keeps the crop's window.
TEST(FramingRoad, CropBoxComesFirst) {
  TempFolder folder;
  const fs::path source = WritePng(folder, "where.png", 250, 150, 3, Where);
  ResizeRequest request = BoxRequest(source, 0, 0, Fit::Inside, Gravity::Centre);
  request.crop = PixelBox{7, 9, 41, 30};
  Result result = Framed(request);
  ASSERT_EQ(result.layout.width, 41u);
  ASSERT_EQ(result.layout.height, 30u);
  EXPECT_EQ(result.At(0, 0)[0], 7);
  EXPECT_EQ(result.At(0, 0)[1], 9);
  EXPECT_EQ(result.At(40, 29)[0], 47);
  EXPECT_EQ(result.At(40, 29)[1], 38);
  // Partly outside: cut to the picture.
  request.crop = PixelBox{240, 140, 50, 50};
  result = Framed(request);
  EXPECT_EQ(result.layout.width, 10u);
  EXPECT_EQ(result.layout.height, 10u);
  request.crop = PixelBox{250, 0, 5, 5};
  EXPECT_THROW(Framed(request), Exception);
  // 200 x 100 at 20, 10 covering 20 x 20 by the east: its window is
  // 100 x 100 at 120, 10, shrunk five times.
  request = BoxRequest(source, 20, 20, Fit::Cover, Gravity::East);
  request.crop = PixelBox{20, 10, 200, 100};
  result = Framed(request);
  ASSERT_EQ(result.layout.width, 20u);
  EXPECT_NEAR(result.At(0, 0)[0], 122, 2);
  EXPECT_NEAR(result.At(19, 19)[0], 217, 2);
  EXPECT_NEAR(result.At(19, 19)[1], 107, 2);
}

// --fit contain pads the fitted picture (100 x 60 of 250 x 150) to the box
// with the background, at the gravity's place; a half-transparent colour
// makes the result RGBA.
TEST(FramingRoad, ContainPadsWithTheBackgroundAtTheGravity) {
  TempFolder folder;
  const fs::path source = WritePng(folder, "flat.png", 250, 150, 3, [](uint32_t, uint32_t, uint32_t) { return 90; });
  for (const auto& [gravity, top] : {std::pair{Gravity::Centre, 20u}, std::pair{Gravity::North, 0u},
                                     std::pair{Gravity::SouthWest, 40u}}) {
    ResizeRequest request = BoxRequest(source, 100, 100, Fit::Contain, gravity);
    request.background = Colour8{255, 0, 10, 128};
    const Result result = Framed(request);
    ASSERT_EQ(result.layout.width, 100u);
    ASSERT_EQ(result.layout.height, 100u);
    for (uint32_t y = 0; y < 100; ++y) {
      const bool picture = y >= top && y < top + 60;
      const std::vector<uint8_t> expected =
          picture ? std::vector<uint8_t>{90, 90, 90, 255} : std::vector<uint8_t>{255, 0, 10, 128};
      for (const uint32_t x : {0u, 99u})
        ASSERT_EQ(std::vector<uint8_t>(result.At(x, y), result.At(x, y) + 4), expected)
            << static_cast<int>(gravity) << " row " << y;
    }
  }
  // White by default, and opaque: RGB.
  const Result plain = Framed(BoxRequest(source, 60, 100, Fit::Contain, Gravity::Centre));
  EXPECT_EQ(std::vector<uint8_t>(plain.At(0, 0), plain.At(0, 0) + 4), (std::vector<uint8_t>{255, 255, 255, 255}));
  EXPECT_EQ(std::vector<uint8_t>(plain.At(30, 50), plain.At(30, 50) + 4), (std::vector<uint8_t>{90, 90, 90, 255}));
}

// Transparent pixels written as JPEG are laid over white by default (a
// black logo stays visible), over the background when one is given; the
// transparent padding of contain becomes white in a JPEG.
TEST(FramingRoad, TransparencyIntoJpegTakesTheBackground) {
  TempFolder folder;
  const fs::path logo = WritePng(folder, "logo.png", 40, 40, 4, [](uint32_t x, uint32_t, uint32_t c) {
    return static_cast<uint8_t>(c < 3 ? 0 : x < 20 ? 0 : 255);
  });
  ResizeRequest request = BoxRequest(logo, 0, 0, Fit::Inside, Gravity::Centre);
  request.outputFormat = &BuiltFormat("JPEG");
  Result result = Framed(request, "JPEG");
  EXPECT_GE(result.At(5, 20)[0], 250);
  EXPECT_LE(result.At(35, 20)[0], 5);
  request.background = Colour8{0, 0, 255, 255};
  result = Framed(request, "JPEG");
  EXPECT_LE(result.At(5, 20)[0], 10);
  EXPECT_GE(result.At(5, 20)[2], 240);
  request = BoxRequest(logo, 80, 40, Fit::Contain, Gravity::East);
  request.outputFormat = &BuiltFormat("JPEG");
  request.background = Colour8{0, 0, 0, 0};
  result = Framed(request, "JPEG");
  EXPECT_GE(result.At(5, 20)[0], 250);
  EXPECT_LE(result.At(75, 20)[0], 5);
}

// A smart crop keeps the noisy patch of a flat picture wherever it lies.
TEST(FramingRoad, SmartCropKeepsTheDetailedPatch) {
  TempFolder folder;
  for (uint32_t third = 0; third < 3; ++third) {
    std::mt19937 random(third);
    std::vector<uint8_t> noise(60 * 60 * 3);
    for (uint8_t& sample : noise) sample = static_cast<uint8_t>(random());
    const uint32_t left = third * 200 + 70;
    const fs::path source = WritePng(folder, "patch" + std::to_string(third) + ".png", 600, 200, 3,
                                     [&](uint32_t x, uint32_t y, uint32_t c) {
                                       const bool inPatch = x >= left && x < left + 60 && y >= 70 && y < 130;
                                       return inPatch ? noise[((y - 70) * 60 + x - left) * 3 + c] : uint8_t{128};
                                     });
    for (const Gravity gravity : {Gravity::Entropy, Gravity::Attention}) {
      const Result result = Framed(BoxRequest(source, 100, 100, Fit::Cover, gravity));
      ASSERT_EQ(result.layout.width, 100u);
      ASSERT_EQ(result.layout.height, 100u);
      // Of the patch's 30 x 30 pixels at half size, many differ from grey.
      int varied = 0;
      for (uint32_t y = 0; y < 100; ++y)
        for (uint32_t x = 0; x < 100; ++x) varied += std::abs(result.At(x, y)[0] - 128) > 20 ? 1 : 0;
      EXPECT_GT(varied, 300) << "third " << third << " gravity " << static_cast<int>(gravity);
    }
  }
}

}  // namespace
}  // namespace talvik::testing
