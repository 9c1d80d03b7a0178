// The stretch draw's pixel choice against ImageMagick's `-sample`, a reference
// implementation of the same centre sampling, on opaque images.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "road/file_type.h"
#include "platform/bitmap.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kImageMagick = "/usr/bin/convert";

TEST(SampleOracle, StretchPicksTheSamePixelsAsImageMagickSample) {
  if (!fs::exists(kImageMagick)) GTEST_SKIP() << "ImageMagick (" << kImageMagick << ") is not installed";
  TempFolder folder;
  // The fixed seed repeats the same number sequence on each run, so a mismatch can be reproduced.
  std::mt19937 random(7);
  const fs::path source = folder.Path() / "source.png";
  // Each channel is a byte times 257, which repeats it in both halves (0x12 becomes 0x1212), so
  // storing 8 bits per channel loses nothing.
  WriteImageFile(source, FileType::Png, 37, 23, PixelFormat::pf24bit, [&](int, int) {
    return MakeColor(static_cast<uint16_t>(random() % 256 * 257), static_cast<uint16_t>(random() % 256 * 257),
                     static_cast<uint16_t>(random() % 256 * 257));
  });
  Picture original;
  original.LoadFromFile(Utf8FromPath(source));

  // Against the 37 x 23 source these sizes shrink one side while stretching the other, shrink
  // both, double both exactly, and drop a single row and column.
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{13, 29}, {5, 5}, {74, 46}, {36, 22}, {100, 3}}) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const fs::path sampled = folder.Path() / ("sampled" + size + ".png");
    // The "!" forces the exact size; without it the proportions would be kept and 5x5 would come
    // out as 5x3. Colour type 2 makes the PNG plain RGB, and the single quotes keep the shell from
    // interpreting the paths and the "!".
    const std::string command = std::string(kImageMagick) + " '" + source.string() + "' -sample '" + size +
                                "!' -depth 8 -define png:color-type=2 '" + sampled.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Picture reference;
    reference.LoadFromFile(Utf8FromPath(sampled));

    Bitmap ours;
    ours.SetSize(width, height);
    ours.SetPixelFormat(PixelFormat::pf24bit);
    ours.StretchDraw(original.GetBitmap());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        ASSERT_TRUE(ColorsEqual(ours.Raster().GetColor(x, y), reference.GetBitmap().Raster().GetColor(x, y)))
            << size << " at " << x << "," << y;
  }
}

}  // namespace
}  // namespace talvik::testing
