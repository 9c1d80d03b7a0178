// Damaged and oversized GIF files: each is read or refused with an
// ImageException carrying the library's or our reason.
#include <gtest/gtest.h>

#include <string>

#include "imaging/exception.h"
#include "tests/gif/gif_fixtures.h"

namespace talvik::testing {
namespace {

enum class Outcome { Read, Refused };

Outcome ReadOrRefuse(const GifBytes& file) {
  try {
    OpenedGif opened(file);
    ReadAllRows(*opened.source);
    return Outcome::Read;
  } catch (const ImageException&) {
    return Outcome::Refused;
  }
}

std::vector<GifFixture> SmallFixtures() {
  GifFixture plain;
  GifFixture interlaced;
  interlaced.interlaced = true;
  interlaced.transparentIndex = 2;
  interlaced.comment = "note";
  GifFixture local;
  local.localTable = true;
  local.left = 4;
  local.width = 5;
  return {plain, interlaced, local};
}

// A file cut inside its first frame's data is refused; one cut after it
// (in the trailer) may still be read.
TEST(GifHostile, CutShortFilesAreRefusedUpToTheirFirstFrame) {
  for (const GifFixture& fixture : SmallFixtures()) {
    const GifBytes file = fixture.Bytes();
    ASSERT_EQ(ReadOrRefuse(file), Outcome::Read);
    bool readBefore = false;
    for (size_t size = 0; size < file.size(); ++size) {
      const Outcome outcome = ReadOrRefuse(GifBytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(size)));
      if (outcome == Outcome::Read) readBefore = true;
      ASSERT_FALSE(readBefore && outcome == Outcome::Refused) << "a longer prefix than one read is refused: " << size;
    }
    ASSERT_EQ(ReadOrRefuse(GifBytes(file.begin(), file.end() - 3)), Outcome::Refused) << "cut in the pixel data";
  }
}

TEST(GifHostile, FlippedBytesAreReadOrRefused) {
  for (const GifFixture& fixture : SmallFixtures()) {
    const GifBytes file = fixture.Bytes();
    for (size_t at = 0; at < file.size(); ++at)
      for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
        GifBytes flipped = file;
        flipped[at] ^= mask;
        ReadOrRefuse(flipped);
      }
  }
}

std::string RefusalOf(const GifBytes& file) {
  try {
    OpenedGif opened(file);
    ReadAllRows(*opened.source);
  } catch (const ImageException& refused) {
    return refused.Message();
  }
  return "read";
}

TEST(GifHostile, RefusalsSayWhy) {
  // The screen descriptor's flags say there is no global table, and the
  // table is taken out.
  constexpr size_t kScreenFlags = 6 + 4;
  constexpr size_t kGlobalTable = 6 + 7;
  constexpr size_t kGlobalTableBytes = 16 * 3;
  constexpr uint8_t kGlobalTableFlag = 0x80;
  GifBytes noTable = GifFixture{}.Bytes();
  noTable[kScreenFlags] &= static_cast<uint8_t>(~kGlobalTableFlag);
  noTable.erase(noTable.begin() + kGlobalTable, noTable.begin() + kGlobalTable + kGlobalTableBytes);
  GifFixture huge;  // an interlaced frame of 65535 x 65535 is gathered whole: past the working memory
  huge.interlaced = true;
  GifBytes hugeFile = huge.Bytes();
  // The image descriptor follows the header, the screen descriptor, the
  // global table of 16 colours and no extensions; its width and height
  // follow its separator and position.
  const size_t descriptor = kGlobalTable + kGlobalTableBytes;
  ASSERT_EQ(hugeFile[descriptor], ',');
  for (size_t i = 5; i < 9; ++i) hugeFile[descriptor + i] = 0xFF;
  GifBytes noImage(GifFixture{}.Bytes());
  noImage.resize(descriptor);
  noImage.push_back(';');

  EXPECT_EQ(RefusalOf(noTable), "GIF error: the image has no colour table");
  EXPECT_EQ(RefusalOf(hugeFile), "Image too large (65535 x 65535)");
  EXPECT_EQ(RefusalOf(noImage), "GIF error: the file has no image");
  GifBytes hugeScreen = GifFixture{}.Bytes();
  for (size_t i = 6; i < 10; ++i) hugeScreen[i] = 0xFF;  // the screen's width and height
  EXPECT_EQ(RefusalOf(hugeScreen), "Image too large (65535 x 65535)");
  EXPECT_EQ(RefusalOf({'G', 'I', 'F', '8', '9', 'a', 1}).rfind("GIF error: ", 0), 0u);
}

}  // namespace
}  // namespace talvik::testing
