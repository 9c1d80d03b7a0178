// The GIF reader: first frames placed on their screens as the fixture says
// they show, and the same pixels as giflib's own gif2rgb where a frame
// covers its screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "codecs/format_registry.h"
#include "tests/gif/gif_fixtures.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

constexpr const char* kGif2rgb = "/usr/bin/gif2rgb";

struct FrameCase {
  const char* name;
  GifFixture fixture;
  uint32_t channels;
};

// Each case starts from the default fixture and edits it in place, so it names just the fields in
// which it differs.
GifFixture Fixture(auto change) {
  GifFixture fixture;
  change(fixture);
  return fixture;
}

// Four channels are expected where a transparent index is set or the frame leaves part of its
// screen bare, three where the frame covers the screen. The frame inside the screen, for one,
// covers columns 3 to 7 and rows 2 to 5. The interlaced case takes 19 rows, stored in passes of 3
// (0, 8, 16), 2 (4, 12), 5 (2, 6, 10, 14, 18) and 9 (the odd rows), so no two passes are equally
// long.
const FrameCase kFrameCases[] = {
    {"CoveringFrame", {}, 3},
    {"Interlaced", Fixture([](GifFixture& f) { f.interlaced = true; f.height = f.screenHeight = 19; }), 3},
    {"LocalTable", Fixture([](GifFixture& f) { f.localTable = true; }), 3},
    {"TransparentIndex", Fixture([](GifFixture& f) { f.transparentIndex = 4; }), 4},
    {"FrameInsideTheScreen", Fixture([](GifFixture& f) { f.left = 3; f.top = 2; f.width = 5; f.height = 4; }), 4},
    {"FramePastTheScreensEdges",
     Fixture([](GifFixture& f) { f.left = 8; f.top = 6; f.width = 9; f.height = 11; f.interlaced = true; }), 4},
    {"FrameOffTheScreen", Fixture([](GifFixture& f) { f.left = 20; f.width = 3; }), 4},
    {"SecondFrameDoesNotShow", Fixture([](GifFixture& f) { f.secondFrame = true; }), 3},
};

class GifFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(GifFrame, ShowsTheFirstFrameOnItsScreen) {
  const FrameCase& c = GetParam();
  OpenedGif opened(c.fixture.Bytes());
  ImageSource& source = *opened.source;
  EXPECT_EQ(source.StoredWidth(), c.fixture.screenWidth);
  EXPECT_EQ(source.StoredHeight(), c.fixture.screenHeight);
  // A wrong channel count ends the test here, because AsRgba splits the rows into pixels by that
  // count.
  ASSERT_EQ(source.Layout().channels, c.channels);
  EXPECT_EQ(AsRgba(ReadAllRows(source), c.channels), c.fixture.ExpectedRgba());
}

// The case names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Frames, GifFrame, ::testing::ValuesIn(kFrameCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifReader, GivesGif2rgbsPixels) {
  if (!std::filesystem::exists(kGif2rgb)) GTEST_SKIP() << "gif2rgb is not installed";
  for (bool interlaced : {false, true}) {
    GifFixture fixture;
    // The frame covers the whole screen, so the reader gives three channels, as gif2rgb does.
    fixture.screenWidth = fixture.width = 33;
    fixture.screenHeight = fixture.height = 21;
    fixture.interlaced = interlaced;
    const GifBytes file = fixture.Bytes();
    TempFolder folder;
    const auto path = folder.Write("picture.gif", std::string(file.begin(), file.end()));
    const auto rgb = folder.Path() / "picture.rgb";
    // With -1 the tool writes one file of interleaved RGB triplets instead of one file per colour.
    const std::string command = std::string(kGif2rgb) + " -1 -o '" + rgb.string() + "' '" + path.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string reference = ReadFileBytes(rgb);
    OpenedGif opened(file);
    const std::vector<uint8_t> ours = ReadAllRows(*opened.source);
    // Equal sizes, here 33 x 21 x 3 = 2079 bytes, keep the index below within both buffers.
    ASSERT_EQ(ours.size(), reference.size());
    // The cast is needed where char is signed: a reference byte of 200 would otherwise compare as
    // -56.
    for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], static_cast<uint8_t>(reference[i])) << "sample " << i;
  }
}

TEST(GifReader, HandsOnCommentsAndTakesAScreenOfNoSizeFromTheFrame) {
  GifFixture fixture;
  // The comment is stored in Latin-1 and expected back in UTF-8, where 0xE9 becomes the two bytes
  // 0xC3 0xA9.
  fixture.comment = "caf\xE9";
  fixture.screenWidth = 0;
  fixture.screenHeight = 0;
  fixture.left = 2;
  OpenedGif opened(fixture.Bytes());
  const SourceInfo& info = opened.source->Info();
  ASSERT_EQ(info.metadata.size(), 1u);
  EXPECT_EQ(info.metadata[0].kind, MetadataBlock::Kind::Comment);
  EXPECT_EQ(std::string(info.metadata[0].bytes.begin(), info.metadata[0].bytes.end()), "caf\xC3\xA9");
  EXPECT_EQ(opened.source->StoredWidth(), fixture.width);
  EXPECT_EQ(opened.source->StoredHeight(), fixture.height);
  // The expected picture comes from a copy with a screen of the frame's size and the frame at its
  // left edge. Kept at 2, the offset would leave two columns bare and push two others off the
  // screen.
  GifFixture placed = fixture;
  placed.screenWidth = fixture.width;
  placed.screenHeight = fixture.height;
  placed.left = 0;
  EXPECT_EQ(AsRgba(ReadAllRows(*opened.source), opened.source->Layout().channels), placed.ExpectedRgba());
}

TEST(GifReader, IsFoundByItsFirstBytes) {
  const GifBytes file = GifFixture{}.Bytes();
  EXPECT_EQ(FormatForHead(file), FormatNamed("GIF"));
  // The copy differs in a single byte, so a reader that matched just the letters "GIF" would fail
  // here.
  GifBytes other = file;
  other[4] = '8';  // "GIF88a"
  EXPECT_EQ(FormatForHead(other), nullptr);
}

}  // namespace
}  // namespace talvik::testing
