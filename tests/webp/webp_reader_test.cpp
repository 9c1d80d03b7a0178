// The WebP reader against the library's own command-line decoder, on files
// the library's encoders make: still pictures of every kind, at their size
// and shrunk while decoding; the metadata chunks; animations' first frames.
#include <gtest/gtest.h>

#include <string>

#include "codecs/format_registry.h"
#include "codecs/webp/webp_metadata_mux.h"
#include "imaging/exception.h"
#include "tests/support/temp_folder.h"
#include "tests/webp/webp_fixtures.h"

namespace talvik::testing {
namespace {

// Both sides are odd, so the half-resolution colour planes of a lossy file end in a column and a
// row that stand for a single pixel each.
constexpr uint32_t kWidth = 75;
constexpr uint32_t kHeight = 41;

// The minimum sides are zero together or set together: the test looks at minWidth alone to decide
// whether to ask for shrinking.
struct StillCase {
  const char* name;
  WebpKind kind;
  bool alpha;
  uint32_t minWidth;  // what the thumbnail needs; 0: the stored size
  uint32_t minHeight;
};

// The shrunk cases differ in which side needs the larger picture. LossyShrunk asks for 30 of 75
// (0.40) and 10 of 41 (0.24), so the width decides; LossyAlphaShrunkByHeight asks for 10 of 75
// (0.13) and 20 of 41 (0.49), so the height does.
const StillCase kStillCases[] = {
    {"Lossy", WebpKind::Lossy, false, 0, 0},
    {"LossyAlpha", WebpKind::Lossy, true, 0, 0},
    {"Lossless", WebpKind::Lossless, false, 0, 0},
    {"LosslessAlpha", WebpKind::Lossless, true, 0, 0},
    {"LossyShrunk", WebpKind::Lossy, false, 30, 10},
    {"LossyAlphaShrunkByHeight", WebpKind::Lossy, true, 10, 20},
    {"LosslessAlphaShrunk", WebpKind::Lossless, true, 25, 5},
};

class WebpStill : public ::testing::TestWithParam<StillCase> {};

TEST_P(WebpStill, GivesDwebpsPixels) {
  if (!HaveDwebp()) GTEST_SKIP() << "dwebp is not installed";
  const StillCase& c = GetParam();
  const WebpBytes file = StillWebp(RgbaPicture(kWidth, kHeight, c.alpha), kWidth, kHeight, c.kind, c.alpha);
  OpenedWebp opened(file);
  ImageSource& source = *opened.source;
  EXPECT_EQ(source.StoredWidth(), kWidth);
  EXPECT_EQ(source.StoredHeight(), kHeight);
  EXPECT_EQ(source.Layout().channels, c.alpha ? 4u : 3u);
  // The layout is read again after this call, because shrinking changes the width and height of
  // the rows that follow.
  if (c.minWidth != 0) source.ShrinkWhileDecoding(c.minWidth, c.minHeight);
  const RowLayout layout = source.Layout();
  EXPECT_GE(layout.width, c.minWidth);
  EXPECT_GE(layout.height, c.minHeight);
  // Without this check a source that ignored the request would pass, since 75 x 41 also satisfies
  // both minimums.
  if (c.minWidth != 0) {
    EXPECT_TRUE(layout.width < kWidth && layout.height < kHeight);
  }
  // Three-channel rows are widened to four samples a pixel, so that one index means the same
  // sample here and in dwebp's picture.
  const std::vector<uint8_t> ours = AsRgba(ReadAllRows(source), layout.channels);

  TempFolder folder;
  const auto path = folder.Write("picture.webp", std::string(file.begin(), file.end()));
  // dwebp is asked for the size the source settled on, not for the minimums, as the source may
  // give a larger picture than it was asked for.
  const DecodedPicture reference =
      c.minWidth != 0 ? DecodeWithDwebp(path, layout.width, layout.height) : DecodeWithDwebp(path);
  ASSERT_EQ(reference.width, layout.width);
  ASSERT_EQ(reference.height, layout.height);
  // The sizes must agree before the loop, which indexes both buffers by the length of ours.
  ASSERT_EQ(ours.size(), reference.rgba.size());
  for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], reference.rgba[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Kinds, WebpStill, ::testing::ValuesIn(kStillCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An EXIF block of one directory entry: orientation 6, little-endian.
std::vector<uint8_t> ExifWithOrientation(uint8_t orientation) {
  return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, orientation, 0, 0, 0, 0, 0, 0, 0};
}

// The same EXIF block is written bare and then behind a prefix, and both files must give the same
// result.
TEST(WebpReader, HandsOnTheProfileAndMetadataChunksAndTheExifOrientation) {
  const ColourDescription profile = IccProfile({1, 2, 3, 4, 5});
  const std::vector<uint8_t> exif = ExifWithOrientation(6);
  const std::vector<uint8_t> xmp = {'<', 'x', '/', '>'};
  std::vector<uint8_t> prefixedExif = {'E', 'x', 'i', 'f', 0, 0};
  prefixedExif.insert(prefixedExif.end(), exif.begin(), exif.end());
  for (const auto& written : {exif, prefixedExif}) {
    const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Exif, {}, written},
                                               {MetadataBlock::Kind::Xmp, {}, xmp}};
    // The settings hold pointers, so the profile and the blocks have to live until the file is
    // built.
    EncodeSettings settings;
    settings.profile = &profile;
    settings.metadata = &blocks;
    const WebpBytes file =
        WithMetadataChunks(StillWebp(RgbaPicture(9, 5, false), 9, 5, WebpKind::Lossy, false), settings);
    OpenedWebp opened(file);
    const SourceInfo& info = opened.source->Info();
    EXPECT_EQ(info.colour.kind, ColourDescription::Kind::Icc);
    EXPECT_EQ(info.colour.icc, profile.icc);
    EXPECT_EQ(info.orientation, 6);
    ASSERT_EQ(info.metadata.size(), 2u);
    EXPECT_EQ(info.metadata[0].kind, MetadataBlock::Kind::Exif);
    // The comparison is with the bare block in both rounds, so a prefix that was written must be
    // gone when the block is read.
    EXPECT_EQ(info.metadata[0].bytes, exif) << "from the TIFF header on";
    EXPECT_EQ(info.metadata[1].kind, MetadataBlock::Kind::Xmp);
    EXPECT_EQ(info.metadata[1].bytes, xmp);
    EXPECT_EQ(ReadAllRows(*opened.source).size(), 9u * 5u * 3u);
  }
}

// The first frame is compared sample for sample, which works only while the builder stores frames
// without loss.
TEST(WebpReader, AnAnimationGivesItsFirstFrame) {
  constexpr uint32_t kSide = 16;
  std::vector<uint8_t> first = RgbaPicture(kSide, kSide, true);
  // i / 4 is the pixel and its remainder by 16 the column: pixel 17 is in column 1 and turns
  // transparent, pixel 20 is in column 4 and keeps its alpha.
  for (size_t i = 0; i < first.size(); i += 4)
    if (i / 4 % kSide < 4) first[i + 3] = 0;  // a transparent band on the left
  // Every sample is 90, alpha included, so a reader that went on to this frame would fail already
  // in the transparent band.
  std::vector<uint8_t> second(first.size(), 90);
  const WebpBytes file = AnimatedWebp({first, second}, kSide, kSide);
  OpenedWebp opened(file);
  ASSERT_EQ(opened.source->Layout().channels, 4u);
  const std::vector<uint8_t> rows = ReadAllRows(*opened.source);
  ASSERT_EQ(rows.size(), first.size());
  for (size_t i = 0; i < rows.size(); i += 4) {
    ASSERT_EQ(rows[i + 3], first[i + 3]) << "pixel " << i / 4;
    if (first[i + 3] == 0) continue;  // the colour under a transparent pixel is free
    for (size_t c = 0; c < 3; ++c) ASSERT_EQ(rows[i + c], first[i + c]) << "pixel " << i / 4;
  }
}

TEST(WebpReader, IsFoundByItsFirstBytes) {
  const WebpBytes file = StillWebp(RgbaPicture(3, 3, false), 3, 3, WebpKind::Lossless, false);
  EXPECT_EQ(FormatForHead(file), FormatNamed("WebP"));
  WebpBytes wave = file;
  // Bytes 8 to 11 of a RIFF file name its form. Only these change, so a lookup that stopped at the
  // leading RIFF would still take the file for WebP.
  std::copy_n("WAVE", 4, wave.begin() + 8);
  EXPECT_EQ(FormatForHead(wave), nullptr) << "another RIFF form";
}

}  // namespace
}  // namespace talvik::testing
