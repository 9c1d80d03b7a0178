/*
 * Checks how HEIF and AVIF files are recognised, opened and decoded. Most tests build a file with
 * the library's encoders, open it through the registry and look at the rows or the source info;
 * for exact samples, heif-convert's decoding is the reference. The tests under HeifFormats need no
 * encoder: they check recognition by brand and compare the registry with what the library reports
 * it can do.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "codecs/format_registry.h"
#include "tests/heif/heif_test_support.h"
#include "tools/batch/batch_options.h"

namespace talvik::testing {
namespace {

using HeifReader = HeifEncodedFilesTest;

struct ReferenceCase {
  const char* name;
  HeifFixture fixture;
  const char* format;
  uint32_t tolerance;  // per sample, in the rows' own scale
};

// Every sample as the library's own command-line decoder gives it. Its
// 16-bit PNG of a 10-bit image repeats the top bits where the reader scales
// and rounds: they may differ by the low bits.
TEST_F(HeifReader, RowsAreThoseOfTheLibrarysOwnDecoder) {
  // The 10-bit case allows 64, which is one 10-bit step on the 16-bit scale (65536 / 1024). The
  // other cases must match exactly.
  const ReferenceCase cases[] = {
      {"heic", {}, "HEIF", 0},
      {"heic alpha", {.alpha = true}, "HEIF", 0},
      {"heic 10 bits", {.bits = 10}, "HEIF", 64},
      {"heic turned", {.orientation = heif_orientation_rotate_90_cw}, "HEIF", 0},
      {"heic mirrored and turned", {.orientation = heif_orientation_flip_vertically}, "HEIF", 0},
      {"avif", {.compression = heif_compression_AV1}, "AVIF", 0},
      {"avif alpha, odd size", {.compression = heif_compression_AV1, .width = 37, .height = 21, .alpha = true},
       "AVIF", 0},
  };
  for (const ReferenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const HeifBytes file = MakeHeifFile(c.fixture);
    DecodedRows expected;
    std::string reason;
    // Skipping leaves the whole test, so the remaining cases are not tried either.
    if (!DecodeWithHeifConvert(file, expected, reason)) GTEST_SKIP() << reason;
    ASSERT_EQ(FormatForHead(file)->name, c.format);
    MemoryStream stream;
    auto source = OpenByContent(stream, file);
    const DecodedRows rows = ReadAllRows(*source);
    // Turned and mirrored files also report orientation 1, since their rows already come out
    // upright; a caller that turned them again would spoil them.
    EXPECT_EQ(source->Info().orientation, 1);
    EXPECT_EQ(source->StoredWidth(), rows.layout.width);
    // Sizes, channels and sample width must all agree first, or one index would mean different
    // samples on the two sides.
    ASSERT_EQ(rows.layout.width, expected.layout.width);
    ASSERT_EQ(rows.layout.height, expected.layout.height);
    ASSERT_EQ(rows.layout.channels, expected.layout.channels);
    ASSERT_EQ(rows.layout.sampleBytes, expected.layout.sampleBytes);
    // The vector holds bytes, so 16-bit rows have half as many samples as its size.
    const size_t samples = rows.samples.size() / rows.layout.sampleBytes;
    size_t worst = 0;
    // Finds the sample that is furthest off, so that a failure is reported once, at its worst
    // place. The 64-bit signed type matters: 3 - 5 in uint32_t would wrap to a huge difference.
    for (size_t i = 0; i < samples; ++i)
      if (std::abs(int64_t{rows.At(i)} - expected.At(i)) > std::abs(int64_t{rows.At(worst)} - expected.At(worst)))
        worst = i;
    EXPECT_LE(std::abs(int64_t{rows.At(worst)} - expected.At(worst)), c.tolerance) << "sample " << worst;
  }
}

TEST_F(HeifReader, TenBitSamplesSpanTheWholeSixteenBitRange) {
  const HeifBytes file = MakeHeifFile({.width = 64, .height = 16, .bits = 10});
  MemoryStream stream;
  auto source = OpenByContent(stream, file);
  const DecodedRows rows = ReadAllRows(*source);
  ASSERT_EQ(rows.layout.sampleBytes, 2u);
  // Each bound starts at the opposite end of the range, so the first sample replaces both unless
  // it already lies there. The loop steps by the channel count and so reads red alone.
  uint32_t low = 0xFFFF, high = 0;
  for (size_t i = 0; i < rows.samples.size() / 2; i += rows.layout.channels) {
    low = std::min(low, rows.At(i));
    high = std::max(high, rows.At(i));
  }
  // The red ramp runs from black to full: near 0 and 65535, not 1023.
  EXPECT_LT(low, 0x0400u);
  // This is the bound that catches unscaled samples: those would end at 1023 (0x03FF) and still
  // pass the check for the low end.
  EXPECT_GT(high, 0xF000u);
}

TEST_F(HeifReader, AStoredThumbnailStandsInOnlyWhenLargeEnough) {
  const HeifBytes file = MakeHeifFile({.width = 96, .height = 64, .thumbnailSide = 24});
  // The 96 x 64 image gets a thumbnail of 24 x 16. It serves for 20 x 10 and, exactly, for 24 x
  // 16; asking for 25 columns or 17 rows is one too many, and the full image is used, even though
  // the other side would fit.
  struct {
    uint64_t minWidth, minHeight;
    uint32_t width;
  } cases[] = {{20, 10, 24}, {24, 16, 24}, {25, 10, 96}, {10, 17, 96}};
  for (const auto& c : cases) {
    MemoryStream stream;
    auto source = OpenByContent(stream, file);
    // The choice is made before any row is read, and it changes Layout but not StoredWidth, which
    // goes on giving the full image's 96.
    source->ShrinkWhileDecoding(c.minWidth, c.minHeight);
    EXPECT_EQ(source->Layout().width, c.width) << c.minWidth << " x " << c.minHeight;
    EXPECT_EQ(source->StoredWidth(), 96u);
    EXPECT_EQ(ReadAllRows(*source).layout.width, c.width);
  }
}

TEST_F(HeifReader, ProfileAndMetadataReachTheSourceInfo) {
  const std::vector<uint8_t> icc(300, 0x5A);
  // These bytes begin at the TIFF header. The block must come back equal to them, without the
  // header offset that a HEIF file stores in front.
  const std::vector<uint8_t> exif = {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0};
  const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
  const HeifBytes file = MakeHeifFile({.compression = heif_compression_AV1, .icc = icc, .exif = exif, .xmp = xmp});
  MemoryStream stream;
  auto source = OpenByContent(stream, file);
  const SourceInfo& info = source->Info();
  EXPECT_EQ(info.colour.kind, ColourDescription::Kind::Icc);
  EXPECT_EQ(info.colour.icc, icc);
  ASSERT_EQ(info.metadata.size(), 2u);
  EXPECT_EQ(info.metadata[0].kind, MetadataBlock::Kind::Exif);
  EXPECT_EQ(info.metadata[0].bytes, exif);
  EXPECT_EQ(info.metadata[1].kind, MetadataBlock::Kind::Xmp);
  EXPECT_EQ(std::string(info.metadata[1].bytes.begin(), info.metadata[1].bytes.end()), xmp);
  EXPECT_TRUE(info.warnings.empty());
}

// The primaries and transfer are compared with the library's own enum values, so the reader must
// hand on the numbers unchanged.
TEST_F(HeifReader, NclxColourIsPassedOnAsCodePoints) {
  MemoryStream stream;
  auto source = OpenByContent(stream, MakeHeifFile({.compression = heif_compression_AV1,
                                                    .primaries = heif_color_primaries_ITU_R_BT_2020_2_and_2100_0,
                                                    .transfer = heif_transfer_characteristic_ITU_R_BT_2100_0_HLG}));
  const ColourDescription& colour = source->Info().colour;
  ASSERT_EQ(colour.kind, ColourDescription::Kind::Nclx);
  EXPECT_EQ(colour.nclx.primaries, heif_color_primaries_ITU_R_BT_2020_2_and_2100_0);
  EXPECT_EQ(colour.nclx.transfer, heif_transfer_characteristic_ITU_R_BT_2100_0_HLG);
  EXPECT_TRUE(colour.nclx.fullRange);
}

TEST(HeifFormats, FilesAreRecognisedByTheirBrands) {
  const auto head = [](std::string major, std::vector<std::string> compatible) {
    // Builds an ftyp box: four size bytes, the type, the major brand, four bytes of minor version
    // and then the compatible brands. The zeros need the counting constructor, as a literal would
    // end at its first zero.
    std::string box = std::string(4, '\0') + "ftyp" + major + std::string(4, '\0');
    for (const std::string& brand : compatible) box += brand;
    // The size goes into the last of its four bytes, which is enough below 256; with two
    // compatible brands it is 16 + 2 * 4 = 24.
    box[3] = static_cast<char>(box.size());
    return HeifBytes(box.begin(), box.end());
  };
  // The general brand mif1 leaves the choice to the compatible brands, while isom is turned down
  // even with avif among them. The last head claims 24 bytes but stops after the type, so it has
  // no brand to go by.
  struct {
    HeifBytes head;
    const char* format;  // null: no format
  } cases[] = {
      {head("heic", {"mif1", "heic"}), "HEIF"},   {head("heix", {}), "HEIF"},
      {head("mif1", {"heic"}), "HEIF"},           {head("avif", {"mif1", "miaf"}), "AVIF"},
      {head("avis", {}), "AVIF"},                 {head("mif1", {"miaf", "avif"}), "AVIF"},
      {head("isom", {"mp41", "avif"}), nullptr},  {HeifBytes{0, 0, 0, 24, 'f', 't', 'y', 'p'}, nullptr},
  };
  // A format this build leaves out recognises nothing (its files are then
  // of no known format).
  const auto nameOf = [](const FormatDescription* format) {
    return format == nullptr ? std::string("none") : std::string(format->name);
  };
  for (const auto& c : cases)
    EXPECT_EQ(nameOf(FormatForHead(c.head)), nameOf(c.format == nullptr ? nullptr : FormatNamed(c.format)))
        << std::string(c.head.begin(), c.head.end());
  // Extensions are matched whatever their case.
  EXPECT_EQ(FormatForExtension("HEIC"), FormatNamed("HEIF"));
  EXPECT_EQ(FormatForExtension("avif"), FormatNamed("AVIF"));
}

// The registry offers what the library says it can do, no more: HEIF read
// with an HEVC decoder, AVIF read with an AV1 decoder and written with an
// AV1 encoder; "--to avif" is refused as for any format not written.
TEST(HeifFormats, TheRegistryHoldsWhatTheLibraryCanDo) {
  // The registry starts the library before it is asked here.
  const FormatDescription* heif = FormatNamed("HEIF");
  const FormatDescription* avif = FormatNamed("AVIF");
  const bool hevcRead = heif_have_decoder_for_format(heif_compression_HEVC) != 0;
  const bool av1Read = heif_have_decoder_for_format(heif_compression_AV1) != 0;
  const bool av1Written = heif_have_encoder_for_format(heif_compression_AV1) != 0;
  // Asserted, not just expected, so that the pointer is used below exactly when the library has
  // the decoder.
  ASSERT_EQ(heif != nullptr, hevcRead);
  if (heif != nullptr) {
    EXPECT_TRUE(heif->CanRead());
    EXPECT_FALSE(heif->CanWrite());
  }
  // Either ability is enough for an entry, so AVIF may be there for reading or writing alone.
  ASSERT_EQ(avif != nullptr, av1Read || av1Written);
  if (avif != nullptr) {
    EXPECT_EQ(avif->CanRead(), av1Read);
    EXPECT_EQ(avif->CanWrite(), av1Written);
  }
  // An AVIF that can just be written must not be listed among the readable names.
  EXPECT_EQ(ReadableFormatNames().find("AVIF") != std::string::npos, av1Read);
  // Stays empty when the options parse, and the search below then finds nothing, as it should with
  // an encoder present. Without one, parsing must throw and its message must name the format.
  std::string refusal;
  try {
    EXPECT_EQ(ParseBatchOptions({"--to", "avif", "--out", "results", "in.png"}, 1).outputFormat, avif);
  } catch (const std::invalid_argument& usageError) {
    refusal = usageError.what();
  }
  EXPECT_EQ(refusal.find("not \"avif\"") != std::string::npos, !av1Written) << refusal;
}

}  // namespace
}  // namespace talvik::testing
