// talvik-batch takes TIFF files by their content, from folders too, in
// thumbnail mode (turned by their Orientation tag) and with --width and
// --height.
#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"
#include "tests/support/tiff_fixtures.h"
#include "tests/tiff/tiff_decoded.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr size_t kPngWidthOffset = 16;

// Width and height from a PNG file's header.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
  const Bytes bytes = FileBytes(file);
  const auto big = [&](size_t at) {
    return uint32_t{bytes.at(at)} << 24 | uint32_t{bytes.at(at + 1)} << 16 | uint32_t{bytes.at(at + 2)} << 8 |
           bytes.at(at + 3);
  };
  return {big(kPngWidthOffset), big(kPngWidthOffset + 4)};
}

TEST(TiffBatch, FoldersAndDisguisedFilesBecomeResults) {
  TempFolder folder;
  TiffShape shape;
  shape.width = 60;
  shape.height = 40;
  shape.tileSide = 16;
  shape.compression = COMPRESSION_ADOBE_DEFLATE;
  fs::create_directories(folder.Path() / "in");
  WriteTiff(folder.Path() / "in" / "tiled.tif", shape);
  WriteTiff(folder.Path() / "in" / "named-as.png", shape);
  TiffShape turned = shape;
  turned.orientation = ORIENTATION_RIGHTTOP;
  WriteTiff(folder.Path() / "in" / "turned.tif", turned);
  const std::string program = std::string("'") + TALVIK_BATCH_PROGRAM + "' ";
  const std::string in = "'" + (folder.Path() / "in").string() + "'";
  ASSERT_EQ(RunCommand(program + "--size 30x30 --to png --out '" + (folder.Path() / "thumbs").string() + "' " + in), 0);
  EXPECT_EQ(PngSize(folder.Path() / "thumbs" / "tiled.png"), std::make_pair(30u, 20u));
  EXPECT_EQ(PngSize(folder.Path() / "thumbs" / "named-as.png"), std::make_pair(30u, 20u));
  // Turned upright by its Orientation tag.
  EXPECT_EQ(PngSize(folder.Path() / "thumbs" / "turned.png"), std::make_pair(20u, 30u));
  ASSERT_EQ(RunCommand(program + "--as-window --width 7 --height 5 --to png --out '" + (folder.Path() / "sized").string() + "' " + in), 0);
  EXPECT_EQ(PngSize(folder.Path() / "sized" / "tiled.png"), std::make_pair(7u, 5u));
}

}  // namespace
}  // namespace talvik::testing
