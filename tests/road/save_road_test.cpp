// Every source kind through the whole road: loaded, drawn 1:1 and resized
// into 24 bit, 32 bit and "Auto", saved as BMP, PNG and JPEG, read back.
#include <gtest/gtest.h>

#include <cmath>

#include "codecs/bmp/bmp_writer.h"
#include "imaging/file_stream.h"
#include "imaging/memory_image.h"
#include "road/file_type.h"
#include "road/resize_file.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "platform/stretch_draw.h"
#include "tests/road/source_files.h"
#include "tests/support/image_files.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// The picture together with a short way to its raster. Raster() refers into the picture, so the
// reference is good only while the object lives.
struct Loaded {
  Picture picture;
  RasterImage& Raster() { return picture.GetBitmap().Raster(); }
};

void LoadInto(Loaded& loaded, const fs::path& path) { loaded.picture.LoadFromFile(Utf8FromPath(path)); }

// Colours are compared at 8 bits by the upper byte of the 16-bit channel, so 0x4040 gives 0x40 and
// a difference in the lower byte goes unnoticed.
uint8_t High(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

// The division drops the remainder: channel 200 at alpha 128 gives 25600 / 255 = 100. Lossless
// results are compared exactly, so rounding to nearest here would shift some expectations by one.
uint8_t OverBlack(uint16_t channel, uint16_t alpha) { return static_cast<uint8_t>(High(channel) * High(alpha) / 255); }

// Runs once for each source kind. Results are compared with the source as loaded back from its
// file, not with the colours handed to its writer, so what a lossy source lost when it was written
// does not count against the road.
class SaveRoad : public ::testing::TestWithParam<SourceKind> {
protected:
  void SetUp() override {
    source = folder.Path() / (GetParam().name + "." + GetParam().extension);
    GetParam().write(source);
    LoadInto(reference, source);
    partial = HasPartialAlpha(reference.Raster());
  }

  // The sides are text, as typed in the window. Results go to a folder of their own, which keeps
  // them apart from the source when both have the same extension.
  fs::path Save(FileType type, DepthChoice depth, const std::string& width, const std::string& height) {
    return ResizeAndSave(RequestFor(source, type, depth, width, height), output.Path());
  }

  TempFolder folder;
  TempFolder output;
  fs::path source;
  Loaded reference;
  bool partial = false;
};

TEST_P(SaveRoad, OneToOneKeepsEveryColourInEveryTypeAndDepth) {
  for (FileType type : BuiltFileTypes())
    for (DepthChoice depth : {DepthChoice::Depth24, DepthChoice::Depth32, DepthChoice::Auto}) {
      SCOPED_TRACE("type " + ExtensionForType(type) + " depth " + std::to_string(static_cast<int>(depth)));
      Loaded result;
      // The sides "0" and "0" ask for the source's own size, which the two assertions below hold
      // the result to before any pixel is compared.
      LoadInto(result, Save(type, depth, "0", "0"));
      ASSERT_EQ(result.picture.Width(), kSourceWidth);
      ASSERT_EQ(result.picture.Height(), kSourceHeight);
      // 32 bit has an alpha channel for every source, "Auto" only where the loaded source has
      // alpha bits. JPEG drops it in either case, hence the further condition on the type.
      const bool targetAlpha = depth == DepthChoice::Depth32 || (depth == DepthChoice::Auto && reference.Raster().DataDescription().AlphaBits > 0);
      const bool keepsAlpha = type != FileType::Jpeg && targetAlpha;
      const bool lossy = type == FileType::Jpeg;
      double error = 0;
      for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x) {
          const Rgba16 s = reference.Raster().GetColor(x, y);
          const Rgba16 r = result.Raster().GetColor(x, y);
          // Colours are expected multiplied over black only when the source has partial alpha and
          // the result has no channel for it. In the other cases they must come through unchanged,
          // so a 32 bit PNG keeps its colour and alpha apart.
          const bool composite = partial && !keepsAlpha;
          const uint8_t expected[3] = {composite ? OverBlack(s.red, s.alpha) : High(s.red),
                                       composite ? OverBlack(s.green, s.alpha) : High(s.green),
                                       composite ? OverBlack(s.blue, s.alpha) : High(s.blue)};
          const uint8_t got[3] = {High(r.red), High(r.green), High(r.blue)};
          for (int c = 0; c < 3; ++c) {
            if (lossy) {
              // JPEG moves single pixels too far for a check of each, so the differences are
              // summed over the picture and judged by their mean.
              error += std::abs(expected[c] - got[c]);
            } else {
              // A fatal assertion ends the test at the first wrong pixel, which avoids a message
              // for each of the 384 pixels but also leaves the remaining types and depths
              // unvisited.
              ASSERT_EQ(got[c], expected[c]) << "pixel " << x << "," << y << " channel " << c;
            }
          }
          if (keepsAlpha) {
            ASSERT_EQ(High(r.alpha), High(s.alpha)) << "pixel " << x << "," << y;
          }
        }
      if (lossy) {
        // With 24 x 16 pixels of three channels there are 1152 samples, so the summed differences
        // must stay below 18432.
        EXPECT_LT(error / (kSourceWidth * kSourceHeight * 3), 16.0);  // quality 75 on hard edges
      }
    }
}

TEST_P(SaveRoad, ResizedResultsHaveTheTypedSize) {
  for (FileType type : BuiltFileTypes()) {
    Loaded result;
    // 7 x 31 narrows the 24 x 16 source and makes it taller, so the test fails if a side is
    // adjusted to keep the proportions.
    LoadInto(result, Save(type, DepthChoice::Auto, "7", "31"));
    EXPECT_EQ(result.picture.Width(), 7);
    EXPECT_EQ(result.picture.Height(), 31);
  }
}

// The number of files opened for reading while the request's road runs;
// the road is to fail with `failure` ("" for none).
uint64_t OpensOfRoad(const ResizeRequest& request, const std::string& failure = "") {
  // The counter keeps running across tests, so only its growth matters. Nothing else may open a
  // file for reading between the two readings.
  const uint64_t before = FileStream::ReadOpens();
  std::string message;
  try {
    EncodedResult result;
    // The result stays in memory and is not read back, so the count covers the road alone.
    ResizeToMemory(request, result);
  } catch (const std::exception& e) {
    // The exception is held as text so that the count is still returned for a road that fails. The
    // comparison below uses EXPECT because ASSERT cannot be used in a function that returns a
    // value.
    message = e.what();
  }
  EXPECT_EQ(message, failure);
  return FileStream::ReadOpens() - before;
}

// Each road opens its source once: the window's (also where its sides are
// refused after the load), the resampling road's with a geometry or with a
// filter at the sides' size, shrunk while decoding or in linear light, and
// each road finding the format by the file's content.
TEST_P(SaveRoad, EveryRoadOpensItsSourceOnce) {
  ResizeRequest window = RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "9");
  EXPECT_EQ(OpensOfRoad(window), 1u);
  window.recogniseByContent = true;
  EXPECT_EQ(OpensOfRoad(window), 1u);
  ResizeRequest unreadSide = RequestFor(source, FileType::Bmp, DepthChoice::Auto, "", "9");
  EXPECT_EQ(OpensOfRoad(unreadSide, "\"\" is an invalid integer"), 1u);

  ResizeRequest thumbnail = RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "0");
  thumbnail.geometry = ParseGeometry("50%");
  thumbnail.filter = ResampleFilter::Lanczos3;
  thumbnail.filterByContent = true;
  EXPECT_EQ(OpensOfRoad(thumbnail), 1u);
  // The same request runs again with two more settings, so this count covers them on top of the
  // geometry and the filter.
  thumbnail.linearLight = true;
  thumbnail.recogniseByContent = true;
  EXPECT_EQ(OpensOfRoad(thumbnail), 1u);
  ResizeRequest filtered = RequestFor(source, FileType::Bmp, DepthChoice::Depth24, "5", "3");
  filtered.filter = ResampleFilter::Mitchell;
  EXPECT_EQ(OpensOfRoad(filtered), 1u);
}

// An interlaced PNG spreads its rows over several passes, so the whole picture is complete only
// after the last one. Neither the 1:1 road nor the one with a geometry may open the file a second
// time for that.
TEST(SaveRoadOpens, InterlacedPngIsOpenedOnceAndDecodedWhole) {
  TempFolder folder;
  const fs::path source = folder.Write("interlaced.png", [] {
    // The bytes need a name: begin() and end() of two separate calls would belong to different
    // vectors.
    const Bytes file = InterlacedGray(30, 20);
    return std::string(file.begin(), file.end());
  }());
  EXPECT_EQ(OpensOfRoad(RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "0")), 1u);
  ResizeRequest thumbnail = RequestFor(source, FileType::Bmp, DepthChoice::Auto, "0", "0");
  thumbnail.geometry = ParseGeometry("10");
  thumbnail.filter = ResampleFilter::Lanczos3;
  EXPECT_EQ(OpensOfRoad(thumbnail), 1u);
}

// A 1-bit file whose two colours are not black and white keeps both in every
// type and depth; "Auto" saves it at 24 bits.
TEST(SaveRoadOneBit, TwoColoursOtherThanBlackAndWhiteSurvive) {
  TempFolder folder;
  TempFolder output;
  const fs::path source = folder.Path() / "two.bmp";
  const Rgba16 colours[2] = {MakeColor(0x4040, 0xFFFF, 0x4040), MakeColor(0x4040, 0x4040, 0xFFFF)};
  // Blocks of 8 x 8, which JPEG keeps close to their colours.
  constexpr int kSize = 16;
  // A chessboard of blocks: (0, 0) gives colour 0, (8, 0) gives colour 1, and (8, 8) gives 2 % 2,
  // colour 0 again.
  const auto colourAt = [&](int x, int y) { return colours[(x / 8 + y / 8) % 2]; };
  {
    MemoryImage image(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) image.SetColor(x, y, colourAt(x, y));
    BmpWriter writer;
    // The depth must be set before the image is written. One bit per pixel is enough because the
    // image holds exactly two colours.
    writer.SetColorDepth(1);
    FileStream file(source, FileMode::Create);
    writer.WriteImage(&file, &image);
    // The file is closed before the loop below has the road open it by its path.
    file.Close();
  }
  for (FileType type : BuiltFileTypes())
    for (DepthChoice depth : {DepthChoice::Depth24, DepthChoice::Depth32, DepthChoice::Auto}) {
      SCOPED_TRACE("type " + ExtensionForType(type) + " depth " + std::to_string(static_cast<int>(depth)));
      Loaded result;
      LoadInto(result, ResizeAndSave(RequestFor(source, type, depth, "0", "0"), output.Path()));
      // JPEG keeps the colours only approximately, and loads at the screen's depth.
      const bool lossy = type == FileType::Jpeg;
      if (depth == DepthChoice::Auto && !lossy) {
        EXPECT_EQ(result.Raster().DataDescription().Depth, 24);
      }
      double error = 0;
      for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
          const Rgba16 got = result.Raster().GetColor(x, y);
          const Rgba16 want = colourAt(x, y);
          const int differences[3] = {std::abs(High(got.red) - High(want.red)), std::abs(High(got.green) - High(want.green)),
                                      std::abs(High(got.blue) - High(want.blue))};
          for (int difference : differences) {
            if (!lossy) {
              EXPECT_EQ(difference, 0) << "pixel " << x << "," << y;
            }
            error += difference;
          }
        }
      // The mean is taken over 768 samples, so the sum must stay below 12288. Lossless types pass
      // through here too, with a sum of 0 if their pixels matched.
      EXPECT_LT(error / (kSize * kSize * 3), 16.0);  // quality 75 on saturated blocks
    }
}

// The kind's name becomes part of the test's name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, SaveRoad, ::testing::ValuesIn(AllSourceKinds()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvik::testing
