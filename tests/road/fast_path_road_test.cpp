// The byte-level shortcuts of the road (direct rows in the codecs, the
// sampled stretch, the alpha scan) against the per-pixel path: every source
// kind, loaded and saved in every type, depth and a few sizes, must give the
// same raster and the same file bytes both ways.
#include <gtest/gtest.h>

#include <cstring>

#include "road/file_type.h"
#include "road/geometry.h"
#include "road/resize_file.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "tests/road/source_files.h"
#include "tests/support/fast_paths_off.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

struct LoadedRaster {
  RawImageDescription description;
  std::vector<uint8_t> data;
  std::vector<uint8_t> mask;
  bool hasMask = false;
};

LoadedRaster Load(const fs::path& path) {
  Picture picture;
  picture.SetTransparent(true);
  picture.LoadFromFile(Utf8FromPath(path));
  RasterImage& raster = picture.GetBitmap().Raster();
  const RawImage& raw = raster.Raw();
  return LoadedRaster{raw.Description, std::vector<uint8_t>(raw.Data, raw.Data + raw.DataSize),
                      std::vector<uint8_t>(raw.Mask, raw.Mask + raw.MaskSize), raster.HasMask()};
}

std::vector<uint8_t> Resize(const fs::path& path, FileType type, DepthChoice depth, const char* width, const char* height) {
  EncodedResult result;
  ResizeToMemory(RequestFor(path, type, depth, width, height), result);
  return result.bytes.Bytes();
}

void ExpectSameRaster(const LoadedRaster& fast, const LoadedRaster& slow) {
  EXPECT_TRUE(fast.description.IdenticalTo(slow.description));
  EXPECT_EQ(fast.data, slow.data);
  EXPECT_EQ(fast.mask, slow.mask);
  EXPECT_EQ(fast.hasMask, slow.hasMask);
}

struct SizeCase {
  const char* width;
  const char* height;
};

// One to one, reduced to a few pixels, reduced unevenly, enlarged unevenly.
constexpr SizeCase kSizes[] = {{"0", "0"}, {"2", "2"}, {"9", "7"}, {"37", "29"}};

// The thumbnail road: fitted into a geometry with Lanczos-3, then drawn.
std::vector<uint8_t> Thumbnail(const fs::path& path, FileType type, DepthChoice depth, const char* geometry) {
  ResizeRequest request = RequestFor(path, type, depth, "0", "0");
  request.geometry = ParseGeometry(geometry);
  request.filter = ResampleFilter::Lanczos3;
  EncodedResult result;
  ResizeToMemory(request, result);
  return result.bytes.Bytes();
}

void ExpectSameRoad(const fs::path& source) {
  ExpectSameRaster(Load(source), WithFastPathsOff([&] { return Load(source); }));
  for (FileType type : BuiltFileTypes())
    for (DepthChoice depth : {DepthChoice::Depth24, DepthChoice::Depth32, DepthChoice::Auto})
      for (const SizeCase& size : kSizes) {
        SCOPED_TRACE(::testing::Message() << "type " << ExtensionForType(type) << ", depth " << static_cast<int>(depth) << ", " << size.width << " x "
                                        << size.height);
        const std::vector<uint8_t> fast = Resize(source, type, depth, size.width, size.height);
        const std::vector<uint8_t> slow = WithFastPathsOff([&] { return Resize(source, type, depth, size.width, size.height); });
        EXPECT_EQ(fast, slow);
      }
  for (FileType type : BuiltFileTypes())
    for (DepthChoice depth : {DepthChoice::Depth24, DepthChoice::Depth32, DepthChoice::Auto})
      for (const char* geometry : {"9x7", "150%"}) {
        SCOPED_TRACE(::testing::Message() << "thumbnail " << ExtensionForType(type) << ", depth "
                                          << static_cast<int>(depth) << ", " << geometry);
        const std::vector<uint8_t> fast = Thumbnail(source, type, depth, geometry);
        EXPECT_EQ(fast, WithFastPathsOff([&] { return Thumbnail(source, type, depth, geometry); }));
      }
}

class FastPathRoad : public ::testing::TestWithParam<SourceKind> {};

TEST_P(FastPathRoad, GivesThePerPixelRasterAndFiles) {
  TempFolder folder;
  const fs::path source = folder.Path() / (GetParam().name + "." + GetParam().extension);
  GetParam().write(source);
  ExpectSameRoad(source);
}

INSTANTIATE_TEST_SUITE_P(AllSources, FastPathRoad, ::testing::ValuesIn(AllSourceKinds()),
                         [](const auto& info) { return info.param.name; });

// The automatic mask of a 24-bit file takes the first stored pixel's colour
// and marks every pixel of it; here that colour covers a third of the image.
TEST(FastPathRoad, MaskOfRepeatedKeyColourMatches) {
  TempFolder folder;
  const fs::path source = folder.Path() / "key.bmp";
  WriteImageFile(source, FileType::Bmp, 23, 11, PixelFormat::pf24bit,
                 [](int x, int y) { return (x + y) % 3 == 1 ? MakeColor(0x1212, 0xABAB, 0) : PatternColor(x, y); });
  const LoadedRaster fast = Load(source);
  EXPECT_TRUE(fast.hasMask);
  ExpectSameRoad(source);
}

// Partial alpha where only pixels that are not drawn are translucent: the
// sampled stretch must still composite as the whole source decides.
TEST(FastPathRoad, TranslucencyOutsideTheSampledPixelsStillCounts) {
  TempFolder folder;
  const fs::path source = folder.Path() / "edge.png";
  WriteImageFile(source, FileType::Png, 8, 8, PixelFormat::pf32bit, [](int x, int y) {
    Rgba16 c = PatternColor(x, y);
    c.alpha = x == 0 && y == 0 ? 0x8080 : (x == 7 ? 0 : AlphaOpaque);
    return c;
  });
  ExpectSameRoad(source);
}

}  // namespace
}  // namespace talvik::testing
