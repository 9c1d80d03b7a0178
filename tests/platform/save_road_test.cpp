// Every source kind through the whole road: loaded, drawn 1:1 and resized
// into 24 bit, 32 bit and "Auto", saved as BMP, PNG and JPEG, read back.
#include <gtest/gtest.h>

#include <cmath>

#include "road/file_type.h"
#include "road/resize_file.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "platform/stretch_draw.h"
#include "tests/platform/source_files.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Keeps the picture alive for as long as its raster is in use. Raster converts the picture to a
// bitmap on first use, so sources of different types are compared through one kind of raster.
struct Loaded {
  Picture picture;
  RasterImage& Raster() { return picture.GetBitmap().Raster(); }
};

void LoadInto(Loaded& loaded, const fs::path& path) { loaded.picture.LoadFromFile(Utf8FromPath(path)); }

uint8_t High(uint16_t v) { return static_cast<uint8_t>(v >> 8); }

// Works on the high bytes and truncates, as the expected values must match exactly: 0xC8 at alpha
// 0x80 gives 200 * 128 / 255 = 100.
uint8_t OverBlack(uint16_t channel, uint16_t alpha) { return static_cast<uint8_t>(High(channel) * High(alpha) / 255); }

// Each test writes its source kind to one folder and saves results to another, so a result can't
// collide with the source's name. The source is read back once as the reference, and whether it
// has partial alpha decides which colours are expected later.
class SaveRoad : public ::testing::TestWithParam<SourceKind> {
protected:
  void SetUp() override {
    source = folder.Path() / (GetParam().name + "." + GetParam().extension);
    GetParam().write(source);
    // Has to follow the write, and comes before the alpha check that reads its raster.
    LoadInto(reference, source);
    partial = HasPartialAlpha(reference.Raster());
  }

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
      // A typed size of "0" by "0" keeps the source's own size, which the next two checks confirm.
      LoadInto(result, Save(type, depth, "0", "0"));
      ASSERT_EQ(result.picture.Width(), kSourceWidth);
      ASSERT_EQ(result.picture.Height(), kSourceHeight);
      // Auto follows the source: the target has alpha only if the reference's layout has alpha
      // bits.
      const bool targetAlpha = depth == DepthChoice::Depth32 || (depth == DepthChoice::Auto && reference.Raster().DataDescription().AlphaBits > 0);
      const bool keepsAlpha = type != FileType::Jpeg && targetAlpha;
      // Only the saved type matters here. A JPEG source saved as PNG must still match exactly,
      // because the reference is that JPEG already decoded.
      const bool lossy = type == FileType::Jpeg;
      double error = 0;
      for (int y = 0; y < kSourceHeight; ++y)
        for (int x = 0; x < kSourceWidth; ++x) {
          const Rgba16 s = reference.Raster().GetColor(x, y);
          const Rgba16 r = result.Raster().GetColor(x, y);
          // Colours are darkened only when the source has partial alpha and the result can't hold
          // it; otherwise they are expected unchanged.
          const bool composite = partial && !keepsAlpha;
          const uint8_t expected[3] = {composite ? OverBlack(s.red, s.alpha) : High(s.red),
                                       composite ? OverBlack(s.green, s.alpha) : High(s.green),
                                       composite ? OverBlack(s.blue, s.alpha) : High(s.blue)};
          const uint8_t got[3] = {High(r.red), High(r.green), High(r.blue)};
          for (int c = 0; c < 3; ++c) {
            if (lossy) {
              error += std::abs(expected[c] - got[c]);
            } else {
              ASSERT_EQ(got[c], expected[c]) << "pixel " << x << "," << y << " channel " << c;
            }
          }
          if (keepsAlpha) {
            ASSERT_EQ(High(r.alpha), High(s.alpha)) << "pixel " << x << "," << y;
          }
        }
      if (lossy) {
        // The sum is averaged over 24 * 16 * 3 = 1152 channel values, so single pixels may be
        // further off than the limit.
        EXPECT_LT(error / (kSourceWidth * kSourceHeight * 3), 16.0);  // quality 75 on hard edges
      }
    }
}

TEST_P(SaveRoad, ResizedResultsHaveTheTypedSize) {
  for (FileType type : BuiltFileTypes()) {
    Loaded result;
    // The 24 x 16 source becomes narrower and taller at once, so the typed size has to win over
    // the source's proportions.
    LoadInto(result, Save(type, DepthChoice::Auto, "7", "31"));
    EXPECT_EQ(result.picture.Width(), 7);
    EXPECT_EQ(result.picture.Height(), 31);
  }
}

// The kind's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllKinds, SaveRoad, ::testing::ValuesIn(AllSourceKinds()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvik::testing
