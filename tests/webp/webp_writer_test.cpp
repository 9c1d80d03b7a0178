// The WebP writer: lossless files give back every pixel, lossy ones follow
// the quality, and the profile and metadata come back as chunks; the
// library's own decoder reads each file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <webp/decode.h>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "tests/support/temp_folder.h"
#include "tests/webp/webp_fixtures.h"

namespace talvik::testing {
namespace {

// The source rows and the checks share this size, so pixel p = y * 37 + x is the same pixel in the
// samples given to the encoder and in the decoded picture.
constexpr uint32_t kWidth = 37;
constexpr uint32_t kHeight = 23;

// The picture's samples in rows of the channels (grey: the green level).
std::vector<uint8_t> Rows(uint32_t channels) {
  // The picture is made with alpha whatever the channel count; one and three channels just leave
  // it out. The function serves 1, 3 and 4 channels, and 2 would add no samples at all.
  const std::vector<uint8_t> rgba = RgbaPicture(kWidth, kHeight, true);
  std::vector<uint8_t> rows;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    if (channels == 1) rows.push_back(rgba[i + 1]);
    if (channels >= 3) rows.insert(rows.end(), rgba.begin() + i, rgba.begin() + i + 3);
    if (channels == 4) rows.push_back(rgba[i + 3]);
  }
  return rows;
}

// Runs the registry's encoder through its whole order of calls: Start with the layout, each row
// from the top down, then Finish. The bytes are taken only after Finish, when the file is
// complete.
WebpBytes Encode(const EncodeSettings& settings, uint32_t channels, bool opaqueAlpha = false) {
  const std::vector<uint8_t> rows = Rows(channels);
  const auto encoder = FormatNamed("WebP")->createEncoder(settings);
  MemoryStream out;
  const RowLayout layout{kWidth, kHeight, channels, 1};
  encoder->Start(EncoderInput{layout, opaqueAlpha}, out);
  // The rows lie one after another without padding, so row 2 of a three-channel picture starts at
  // 2 * 37 * 3 = 222.
  for (uint32_t y = 0; y < kHeight; ++y) encoder->WriteRow(rows.data() + size_t{y} * layout.RowBytes());
  encoder->Finish();
  return out.Bytes();
}

// The folder is a local object and so lasts until dwebp has read the file and the result is built.
DecodedPicture Dwebp(const WebpBytes& file) {
  TempFolder folder;
  return DecodeWithDwebp(folder.Write("result.webp", std::string(file.begin(), file.end())));
}

// The status is tested first because the features are filled in only on success; a file that
// cannot be parsed counts as having no alpha.
bool HasAlpha(const WebpBytes& file) {
  WebPBitstreamFeatures features;
  return WebPGetFeatures(file.data(), file.size(), &features) == VP8_STATUS_OK && features.has_alpha;
}

TEST(WebpWriter, LosslessFilesGiveBackEveryPixelAtEveryEffort) {
  if (!HaveDwebp()) GTEST_SKIP() << "dwebp is not installed";
  // The last case passes samples whose alpha varies but declares them opaque: the file must then
  // carry no alpha and decode as 255 throughout.
  const struct {
    uint32_t channels;
    bool opaqueAlpha;
    int effort;
  } cases[] = {{3, false, kFormatsOwnChoice}, {4, false, 0}, {1, false, 9}, {4, true, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels, effort " + std::to_string(c.effort));
    EncodeSettings settings;
    settings.lossless = true;
    settings.effort = c.effort;
    const WebpBytes file = Encode(settings, c.channels, c.opaqueAlpha);
    EXPECT_EQ(HasAlpha(file), c.channels == 4 && !c.opaqueAlpha);
    const DecodedPicture decoded = Dwebp(file);
    ASSERT_EQ(decoded.width, kWidth);
    ASSERT_EQ(decoded.height, kHeight);
    const std::vector<uint8_t> rows = Rows(c.channels);
    for (size_t p = 0; p < size_t{kWidth} * kHeight; ++p) {
      const uint8_t* ours = rows.data() + p * c.channels;
      const uint8_t* theirs = decoded.rgba.data() + p * 4;
      // The source's own alpha is expected only where it was meant to be stored; grey,
      // three-channel and declared-opaque input must all come back as 255.
      const uint8_t alpha = c.channels == 4 && !c.opaqueAlpha ? ours[3] : 255;
      ASSERT_EQ(theirs[3], alpha) << "pixel " << p;
      if (alpha == 0) continue;  // the colour under a transparent pixel is free
      // A grey source has one sample a pixel, and the decoded red, green and blue must each equal
      // it.
      for (size_t k = 0; k < 3; ++k) ASSERT_EQ(theirs[k], ours[c.channels == 1 ? 0 : k]) << "pixel " << p;
    }
  }
}

// Peak signal-to-noise ratio in decibels over the colour samples; higher is closer. If all 2553
// samples were off by 10, the squares would sum to 255300 and the result would be about 28.1. The
// floor of 1 keeps identical pictures from dividing by zero.
double PsnrAgainstRows(const DecodedPicture& decoded, const std::vector<uint8_t>& rgb) {
  double squares = 0;
  for (size_t p = 0; p < rgb.size() / 3; ++p)
    for (size_t k = 0; k < 3; ++k) squares += std::pow(decoded.rgba[p * 4 + k] - rgb[p * 3 + k], 2);
  return 10 * std::log10(255.0 * 255.0 * static_cast<double>(rgb.size()) / std::max(squares, 1.0));
}

TEST(WebpWriter, LossyFilesFollowTheQualityAtEveryEffort) {
  if (!HaveDwebp()) GTEST_SKIP() << "dwebp is not installed";
  for (int effort : {kFormatsOwnChoice, 0, 9}) {
    SCOPED_TRACE("effort " + std::to_string(effort));
    EncodeSettings low;
    low.quality = 20;
    low.effort = effort;
    // Copying the low settings keeps the effort equal, so size and closeness can differ through
    // the quality alone.
    EncodeSettings high = low;
    high.quality = 95;
    const WebpBytes small = Encode(low, 3);
    const WebpBytes large = Encode(high, 3);
    EXPECT_LT(small.size(), large.size());
    const double lowPsnr = PsnrAgainstRows(Dwebp(small), Rows(3));
    const double highPsnr = PsnrAgainstRows(Dwebp(large), Rows(3));
    EXPECT_GT(highPsnr, lowPsnr);
    // 24 dB is a mean squared error of about 259, or roughly 16 levels a sample.
    EXPECT_GT(highPsnr, 24.0) << "the picture's sharp coloured squares lose colour at half resolution";
  }
}

// The file is read back through our own source, so writer and reader must agree on the chunks.
TEST(WebpWriter, WritesTheProfileAndMetadataAsChunks) {
  const ColourDescription profile = IccProfile(std::vector<uint8_t>(131, 9));
  const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Comment, {}, {'c'}},
                                             {MetadataBlock::Kind::Exif, {}, {'M', 'M', 0, 42, 0, 0, 0, 8}},
                                             {MetadataBlock::Kind::Xmp, {}, {'<', 'x', '/', '>'}}};
  EncodeSettings settings;
  settings.profile = &profile;
  settings.metadata = &blocks;
  const WebpBytes file = Encode(settings, 4);
  OpenedWebp opened(file);
  const SourceInfo& info = opened.source->Info();
  EXPECT_EQ(info.colour.icc, profile.icc);
  ASSERT_EQ(info.metadata.size(), 2u) << "the comment has no place in a WebP file";
  // The dropped comment was first in the list, so each block read back matches the one written an
  // index later.
  EXPECT_EQ(info.metadata[0].bytes, blocks[1].bytes);
  EXPECT_EQ(info.metadata[1].bytes, blocks[2].bytes);
  EXPECT_EQ(opened.source->Layout().channels, 4u);
  // Only this last check needs dwebp, so the test runs without it instead of being skipped.
  if (HaveDwebp()) {
    EXPECT_EQ(Dwebp(file).width, kWidth);
  }
}

}  // namespace
}  // namespace talvik::testing
