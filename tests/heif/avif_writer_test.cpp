/*
 * Encodes generated pixel rows to AVIF in memory and checks what comes back. PatternRows makes the
 * samples and Encode drives the row encoder over them; the bytes then go through heif-convert for
 * the lossless comparison, or through the reader the registry picks by content. Size refusals and
 * the effort mapping are checked by direct calls. The shared fixture skips these tests where
 * libheif lacks an HEVC or AV1 encoder.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "codecs/format_registry.h"
#include "codecs/heif/avif_row_encoder.h"
#include "road/output_limits.h"
#include "tests/heif/heif_test_support.h"

namespace talvik::testing {
namespace {

using AvifWriter = HeifEncodedFilesTest;

// Rows of a pattern in the layout, alpha rising across: sawteeth with
// sharp edges, or smooth ramps as photographs have them.
std::vector<uint8_t> PatternRows(const RowLayout& layout, bool smooth = false) {
  std::vector<uint8_t> rows(layout.RowBytes() * layout.height);
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x)
      for (uint32_t c = 0; c < layout.channels; ++c) {
        // The sawtooth wraps at 256: with y and c at 0, x = 36 gives 252 and x = 37 gives 259 -
        // 256 = 3.
        const uint32_t level = smooth ? (x * 2 + y * 3 + c * 40) : (x * 7 + y * 3 + c * 85) % 256;
        // Alpha reaches 255 exactly in the last column; the divisor is width - 1, so four channels
        // need a width of at least 2.
        rows[(size_t{y} * layout.width + x) * layout.channels + c] =
            static_cast<uint8_t>(c == 3 ? x * 255 / (layout.width - 1) : level);
      }
  return rows;
}

HeifBytes Encode(const EncodeSettings& settings, const EncoderInput& input, const std::vector<uint8_t>& rows) {
  AvifRowEncoder encoder(settings);
  MemoryStream out;
  encoder.Start(input, out);
  for (uint32_t y = 0; y < input.layout.height; ++y) encoder.WriteRow(rows.data() + y * input.layout.RowBytes());
  encoder.Finish();
  return out.Bytes();
}

// Lossless files decode, by the library's own tool, to the rows given
// (grey as three equal levels); an opaque alpha is left out.
TEST_F(AvifWriter, LosslessFilesKeepEverySample) {
  struct {
    uint32_t channels;
    bool opaqueAlpha;
    // The last case expects 3 although PatternRows gives it an alpha running from 0 to 255: the
    // flag, not the samples, has to decide that alpha is left out.
    uint32_t writtenChannels;
  } cases[] = {{3, false, 3}, {4, false, 4}, {1, false, 3}, {4, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channels);
    const EncoderInput input{{.width = 23, .height = 9, .channels = c.channels}, c.opaqueAlpha};
    const std::vector<uint8_t> rows = PatternRows(input.layout);
    const HeifBytes file = Encode({.lossless = true}, input, rows);
    DecodedRows decoded;
    std::string reason;
    if (!DecodeWithHeifConvert(file, decoded, reason)) GTEST_SKIP() << reason;
    // The loop below steps the two buffers by different strides, so the count must be right first:
    // in the last case pixel 2, channel 1 is decoded sample 7 but source sample 9.
    ASSERT_EQ(decoded.layout.channels, c.writtenChannels);
    for (size_t p = 0; p < size_t{23} * 9; ++p)
      for (uint32_t k = 0; k < c.writtenChannels; ++k)
        ASSERT_EQ(decoded.At(p * c.writtenChannels + k), rows[p * c.channels + (c.channels == 1 ? 0 : k)])
            << "pixel " << p << " channel " << k;
  }
}

// A result is refused before any work when its readers would refuse it
// (libheif's security limit), and one at the limit reads back.
TEST_F(AvifWriter, SizesTheReadersRefuseAreRefusedBeforeEncoding) {
  const FormatDescription* avif = FormatNamed("AVIF");
  ASSERT_NE(avif, nullptr);
  const auto refusal = [&](uint64_t width, uint64_t height) {
    try {
      CheckOutputSize(*avif, width, height);
    } catch (const std::exception& e) {
      return std::string(e.what());
    }
    return std::string();
  };
  // The limit is on each side, not on the area: 20000 x 60 is 1.2 million pixels and refused,
  // while 18918 x 18918, about 358 million, passes.
  EXPECT_EQ(refusal(20000, 60), "Too large for AVIF (20000 x 60)");
  EXPECT_EQ(refusal(60, 18919), "Too large for AVIF (60 x 18919)");
  EXPECT_EQ(refusal(18918, 18918), "");
  const EncoderInput input{{.width = 18918, .height = 2, .channels = 3}, false};
  MemoryStream stream;
  const HeifBytes file = Encode({}, input, PatternRows(input.layout));
  const auto source = OpenByContent(stream, file);
  EXPECT_EQ(ReadAllRows(*source).layout.width, 18918u);
}

TEST_F(AvifWriter, LossyFilesFollowTheQuality) {
  const EncoderInput input{{.width = 64, .height = 48, .channels = 3}};
  const std::vector<uint8_t> rows = PatternRows(input.layout, true);
  // Starting values that the first quality can meet: the mean error of 8-bit samples is at most
  // 255. Quality 90 must then give a larger file and a smaller error than quality 30.
  size_t previousBytes = 0;
  double previousError = 256;
  for (int quality : {30, 90}) {
    const HeifBytes file = Encode({.quality = quality}, input, rows);
    EXPECT_GT(file.size(), previousBytes) << quality;
    previousBytes = file.size();
    MemoryStream stream;
    auto source = OpenByContent(stream, file);
    EXPECT_EQ(std::string(FormatForHead(file)->name), "AVIF");
    const DecodedRows decoded = ReadAllRows(*source);
    EXPECT_EQ(decoded.layout.channels, 3u);
    ASSERT_EQ(decoded.samples.size(), rows.size());
    double error = 0;
    for (size_t i = 0; i < rows.size(); ++i) error += std::abs(int{decoded.samples[i]} - rows[i]);
    EXPECT_LT(error / rows.size(), previousError) << quality;
    previousError = error / rows.size();
  }
  EXPECT_LT(previousError, 3.0);
}

TEST_F(AvifWriter, ProfileExifAndXmpAreCarried) {
  ColourDescription profile;
  profile.kind = ColourDescription::Kind::Icc;
  profile.icc.assign(200, 0x33);
  // The EXIF bytes are a little-endian TIFF header and an empty directory at offset 8. The comment
  // block must be dropped, so two blocks come back, in this order.
  const std::vector<MetadataBlock> metadata = {
      {MetadataBlock::Kind::Exif, {}, {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0}},
      {MetadataBlock::Kind::Xmp, {}, {'<', 'x', '/', '>'}},
      {MetadataBlock::Kind::Comment, {}, {'n', 'o'}},
  };
  const EncoderInput input{{.width = 16, .height = 16, .channels = 4}};
  const HeifBytes file = Encode({.profile = &profile, .metadata = &metadata}, input, PatternRows(input.layout));
  MemoryStream stream;
  auto source = OpenByContent(stream, file);
  const SourceInfo& info = source->Info();
  EXPECT_EQ(info.colour.icc, profile.icc);
  ASSERT_EQ(info.metadata.size(), 2u);
  EXPECT_EQ(info.metadata[0].bytes, metadata[0].bytes);
  EXPECT_EQ(info.metadata[1].bytes, metadata[1].bytes);
  EXPECT_TRUE(info.warnings.empty());
}

TEST_F(AvifWriter, EffortRunsAgainstTheEncodersSpeed) {
  EXPECT_EQ(AvifSpeedForEffort(kFormatsOwnChoice), kDefaultAvifSpeed);
  EXPECT_EQ(AvifSpeedForEffort(0), 9);
  EXPECT_EQ(AvifSpeedForEffort(kMaxEffort), 0);
  // Effort 5 gives 9 - 5 = 4, between the two ends above.
  EXPECT_EQ(AvifSpeedForEffort(5), 4);
}

}  // namespace
}  // namespace talvik::testing
