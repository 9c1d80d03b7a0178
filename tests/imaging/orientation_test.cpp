// The eight EXIF orientations on a 3 x 2 image whose pixels are named a to f:
//   a b c
//   d e f
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imaging/orientation.h"

namespace talvik {
namespace {

struct OrientationCase {
  int orientation;
  uint32_t width;
  uint32_t height;
  std::string upright;  // rows top to bottom, as viewers show the picture
};

const OrientationCase kCases[] = {
    {1, 3, 2, "abcdef"},  // as stored
    {2, 3, 2, "cbafed"},  // mirrored left to right
    {3, 3, 2, "fedcba"},  // turned by 180 degrees
    {4, 3, 2, "defabc"},  // mirrored top to bottom
    {5, 2, 3, "adbecf"},  // transposed
    {6, 2, 3, "daebfc"},  // turned 90 degrees clockwise
    {7, 2, 3, "fcebda"},  // transversed
    {8, 2, 3, "cfbead"},  // turned 90 degrees counter-clockwise
    {0, 3, 2, "abcdef"},  // not an orientation: as stored
    {9, 3, 2, "abcdef"},
};

// Each pixel's bytes all carry its name, offset by the byte's place, so a
// pixel copied in parts or shifted shows.
std::vector<uint8_t> PixelsOf(const std::string& names, size_t pixelBytes) {
  std::vector<uint8_t> bytes;
  for (char name : names)
    for (size_t i = 0; i < pixelBytes; ++i) bytes.push_back(static_cast<uint8_t>(name + 16 * i));
  return bytes;
}

TEST(Orientation, TurnsTheStoredPixelsUpright) {
  const RowLayout layouts[] = {{3, 2, 1, 1}, {3, 2, 4, 2}};
  for (const RowLayout& stored : layouts)
    for (const OrientationCase& c : kCases) {
      const size_t pixelBytes = size_t{stored.channels} * stored.sampleBytes;
      const RowLayout upright = OrientedLayout(stored, c.orientation);
      EXPECT_EQ(upright.width, c.width) << c.orientation;
      EXPECT_EQ(upright.height, c.height) << c.orientation;
      std::vector<uint8_t> result(upright.RowBytes() * upright.height);
      OrientImage(stored, PixelsOf("abcdef", pixelBytes).data(), c.orientation, result.data());
      EXPECT_EQ(result, PixelsOf(c.upright, pixelBytes)) << "orientation " << c.orientation << ", " << pixelBytes
                                                         << " bytes per pixel";
    }
}

}  // namespace
}  // namespace talvik
