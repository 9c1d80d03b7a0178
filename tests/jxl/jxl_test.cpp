// JPEG XL through libjxl: lossless files give back every sample at 8 and
// 16 bits, to our reader and to djxl; files cjxl makes read back; lossy
// ones follow the quality; the profile, EXIF (with its orientation) and XMP
// come back wherever their boxes stand; no prefix of a file crashes the
// reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"
#include "tests/support/encoded_rows.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Neither side is a multiple of eight or even of two, so a reader or writer that rounds a row or
// column count up to whole blocks shows up in the comparisons.
constexpr uint32_t kWidth = 37;
constexpr uint32_t kHeight = 23;

// Dereferences the lookup without a check, so it may be called only where the format is built in.
// JpegXl::SetUp skips the tests otherwise, before their bodies run.
const FormatDescription& Jxl() { return *FormatNamed("JPEG XL"); }

// Byte i is i * 131 + i / 7 modulo 256, so byte 7 is 917 + 1 = 918, stored as 150. The product
// alone repeats after 256 bytes; the slow i / 7 term breaks that period, so rows or samples that
// change places do not compare equal. With 16-bit samples both bytes vary, and a lost low byte is
// noticed.
Bytes Rows(const RowLayout& layout) {
  Bytes rows(layout.RowBytes() * layout.height);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 131 + i / 7);
  return rows;
}

// Smooth ramps, as photographs mostly are.
Bytes SmoothRows(const RowLayout& layout) {
  // Three one-byte samples are written per pixel whatever the layout says, so the layout must have
  // 3 channels of 1 byte. The casts wrap: at a width of 96, red rises to 252 at x = 42 and starts
  // again at 2 at x = 43.
  Bytes rows;
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x) rows.insert(rows.end(), {uint8_t(x * 6), uint8_t(y * 9), uint8_t(x + y)});
  return rows;
}

Bytes Encode(const FormatDescription& format, const RowLayout& layout, const Bytes& rows, bool opaqueAlpha,
             const EncodeSettings& settings) {
  return EncodeRows(format, settings, layout, rows, opaqueAlpha);
}

struct Read {
  RowLayout layout;
  Bytes rows;
  SourceInfo info;
};

// Reads a whole file from memory, and lets the reader's exceptions pass to the caller, which the
// test of the prefixes counts on. The stream is declared before the source that reads from it, so
// it is destroyed after it.
Read ReadFile(const FormatDescription& format, const Bytes& file) {
  MemoryStream stream;
  stream.Assign(file.data(), file.size());
  const auto source = format.openSource(stream);
  Read read{source->Layout(), ReadAllRows(*source), {}};
  // Asked for after the rows are read, so that it holds what the source learns on the way, such as
  // metadata standing behind the picture.
  read.info = source->Info();
  return read;
}

Bytes WithoutAlpha(const RowLayout& layout, const Bytes& rows) {
  Bytes out;
  // The last sample of each pixel is the alpha. With 4 channels of 2 bytes a pixel takes 8 bytes,
  // of which the first 6 are copied. The rows must follow each other without padding, or the steps
  // drift off the pixels.
  const size_t pixel = size_t{layout.channels} * layout.sampleBytes;
  for (size_t at = 0; at < rows.size(); at += pixel)
    out.insert(out.end(), rows.begin() + at, rows.begin() + at + pixel - layout.sampleBytes);
  return out;
}

// The shell's own lookup succeeds when the tool is on the path. Any other result counts as
// missing, which skips the test that asks instead of failing it.
bool HaveTool(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null").c_str()) == 0; }

class JpegXl : public ::testing::Test {
protected:
  // A skip raised here keeps the test's body from running at all, which is what makes the
  // unchecked lookup in Jxl() valid in the tests of this fixture.
  void SetUp() override {
    if (FormatNamed("JPEG XL") == nullptr) GTEST_SKIP() << "this build has no JPEG XL";
  }
};

TEST_F(JpegXl, LosslessFilesGiveBackEverySample) {
  EncodeSettings lossless;
  lossless.lossless = true;
  // Eight cases: two sample sizes by grey, RGB, RGBA, and RGBA whose alpha the caller declares
  // opaque.
  for (const uint32_t sampleBytes : {1u, 2u})
    for (const auto& [channels, opaque] : {std::pair{1u, false}, {3u, false}, {4u, false}, {4u, true}}) {
      SCOPED_TRACE(std::to_string(channels) + " channels of " + std::to_string(8 * sampleBytes) + " bits" +
                   (opaque ? ", opaque" : ""));
      const RowLayout layout{kWidth, kHeight, channels, sampleBytes};
      const Bytes rows = Rows(layout);
      const Read read = ReadFile(Jxl(), Encode(Jxl(), layout, rows, opaque, lossless));
      // An alpha declared opaque is not stored, so four channels come back as three, and the
      // expected rows below lose their fourth sample too.
      EXPECT_EQ(read.layout.channels, opaque ? 3u : channels);
      EXPECT_EQ(read.layout.sampleBytes, sampleBytes);
      EXPECT_EQ(read.rows, opaque ? WithoutAlpha(layout, rows) : rows);
      EXPECT_EQ(read.info.colour.kind, ColourDescription::Kind::Srgb);
    }
}

TEST_F(JpegXl, DjxlAndCjxlAgreeWithUs) {
  if (!HaveTool("djxl") || !HaveTool("cjxl")) GTEST_SKIP() << "libjxl's tools are not installed";
  TempFolder folder;
  // 16-bit RGB: this version's cjxl keeps a 16-bit alpha channel at 8 bits.
  const RowLayout layout{kWidth, kHeight, 3, 2};
  const Bytes rows = Rows(layout);
  // Ours to djxl's PNG.
  EncodeSettings lossless;
  lossless.lossless = true;
  const Bytes ours = Encode(Jxl(), layout, rows, false, lossless);
  const auto oursPath = folder.Write("ours.jxl", std::string(ours.begin(), ours.end()));
  const auto back = folder.Path() / "back.png";
  // A failed run must end the test here, as there would be no PNG to read back. The quotes keep a
  // temporary path with spaces in one argument.
  ASSERT_EQ(std::system(("djxl '" + oursPath.string() + "' '" + back.string() + "' >/dev/null 2>&1").c_str()), 0);
  const std::string decoded = ReadFileBytes(back);
  const Bytes png(decoded.begin(), decoded.end());
  // The rows can be compared byte for byte because our PNG and JPEG XL readers are expected to
  // give 16-bit samples in the same byte order.
  EXPECT_EQ(ReadFile(*FormatNamed("PNG"), png).rows, rows);
  // cjxl's of our PNG to us.
  const Bytes ourPng = Encode(*FormatNamed("PNG"), layout, rows, false, {});
  const auto pngPath = folder.Write("source.png", std::string(ourPng.begin(), ourPng.end()));
  const auto theirs = folder.Path() / "theirs.jxl";
  // A distance of 0 asks cjxl for lossless coding; with any other, the exact comparison below
  // would not hold.
  ASSERT_EQ(std::system(("cjxl -d 0 '" + pngPath.string() + "' '" + theirs.string() + "' >/dev/null 2>&1").c_str()), 0);
  const std::string made = ReadFileBytes(theirs);
  EXPECT_EQ(ReadFile(Jxl(), Bytes(made.begin(), made.end())).rows, rows);
}

// Peak signal-to-noise ratio in decibels, higher being closer. The sum of squares is held to at
// least 1, so equal inputs give a finite figure instead of a division by zero: about 90.8 dB for
// the 18432 bytes of a 96 by 64 RGB picture. b must be at least as long as a.
double Psnr(const Bytes& a, const Bytes& b) {
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) squares += std::pow(double(a[i]) - b[i], 2);
  return 10 * std::log10(255.0 * 255.0 * double(a.size()) / std::max(squares, 1.0));
}

TEST_F(JpegXl, LossyFilesFollowTheQualityAtEveryEffort) {
  const RowLayout layout{96, 64, 3, 1};
  const Bytes rows = SmoothRows(layout);
  for (const int effort : {kFormatsOwnChoice, 0, 9}) {
    SCOPED_TRACE("effort " + std::to_string(effort));
    EncodeSettings low;
    low.quality = 30;
    low.effort = effort;
    // Copied after the effort is set, so the two encodings differ in quality alone.
    EncodeSettings high = low;
    high.quality = 95;
    const Bytes small = Encode(Jxl(), layout, rows, false, low);
    const Bytes large = Encode(Jxl(), layout, rows, false, high);
    EXPECT_LT(small.size(), large.size());
    const double lowPsnr = Psnr(ReadFile(Jxl(), small).rows, rows);
    const double highPsnr = Psnr(ReadFile(Jxl(), large).rows, rows);
    EXPECT_GT(highPsnr, lowPsnr);
    // A floor besides the comparison, so that two poor results cannot pass by their order. 32 dB
    // is a mean squared error of about 41, or some 6.4 levels of 255 per sample.
    EXPECT_GT(highPsnr, 32.0);
  }
}

// An EXIF block saying orientation 6.
Bytes TurnedExif() {
  return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0};
}

// The container's boxes with the one of the type moved to the end.
Bytes WithBoxLast(const Bytes& file, const char* type) {
  Bytes rest, moved;
  // Each box opens with a 4-byte big-endian size, which counts the header, and a 4-byte type. The
  // walk goes from header to header and stops when fewer than 8 bytes are left. It relies on sizes
  // that fit the 4-byte field.
  for (size_t at = 0; at + 8 <= file.size();) {
    const size_t size = size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 | file[at + 3];
    // A size of 0 means that the box runs to the end of the file; taken as it is, it would leave
    // the loop standing still.
    const size_t length = size == 0 ? file.size() - at : size;
    Bytes& to = std::memcmp(&file[at + 4], type, 4) == 0 ? moved : rest;
    to.insert(to.end(), file.begin() + at, file.begin() + at + length);
    at += length;
  }
  rest.insert(rest.end(), moved.begin(), moved.end());
  return rest;
}

TEST_F(JpegXl, CarriesTheProfileExifAndXmpWhereverTheirBoxesStand) {
  ColourDescription profile;
  profile.kind = ColourDescription::Kind::Icc;
  const std::string srgbLike = ReadFileBytes(std::filesystem::path(TALVIK_SOURCE_DIR) / "tools/fuzz/seeds/colour/srgb.icc");
  profile.icc.assign(srgbLike.begin(), srgbLike.end());
  const Bytes xmp = {'<', 'x', '/', '>'};
  const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Exif, {}, TurnedExif()},
                                             {MetadataBlock::Kind::Xmp, {}, xmp}};
  EncodeSettings settings;
  settings.lossless = true;
  settings.profile = &profile;
  settings.metadata = &blocks;
  const RowLayout layout{kWidth, kHeight, 3, 1};
  const Bytes file = Encode(Jxl(), layout, Rows(layout), false, settings);
  // The same file twice: as the writer arranged it, and with the EXIF box behind all the others.
  for (const Bytes& arranged : {file, WithBoxLast(file, "Exif")}) {
    const Read read = ReadFile(Jxl(), arranged);
    EXPECT_EQ(read.info.orientation, 6) << "the codestream's orientation, from the EXIF block";
    EXPECT_EQ(read.info.colour.kind, ColourDescription::Kind::Icc);
    // Asserted rather than expected, since the lines below index both blocks.
    ASSERT_EQ(read.info.metadata.size(), 2u);
    // The blocks may come in either order, so each is found by its kind.
    const bool exifFirst = read.info.metadata[0].kind == MetadataBlock::Kind::Exif;
    EXPECT_EQ(read.info.metadata[exifFirst ? 0 : 1].bytes, TurnedExif());
    EXPECT_EQ(read.info.metadata[exifFirst ? 1 : 0].bytes, xmp);
    // The orientation is reported but not applied: the rows come back as they were stored,
    // unturned.
    EXPECT_EQ(read.rows, Rows(layout));
  }
}

// The file reaches the library in pieces of 64 KiB: a box across many of
// them comes whole, and one past the metadata limit is left out, with the
// warning, and the picture and the other boxes kept.
TEST_F(JpegXl, BoxesAcrossPiecesComeWholeWithinTheMetadataLimit) {
  const RowLayout layout{9, 7, 3, 1};
  // At 64 KiB a piece, 3 MiB fill 48 pieces and 5 MiB fill 80. The two sizes are meant to stand on
  // either side of kMaxSourceMetadataBytes; should that limit move past one of them, one of the
  // outcomes below is no longer tried.
  for (const size_t xmpBytes : {size_t{3} << 20, size_t{5} << 20}) {
    SCOPED_TRACE(std::to_string(xmpBytes) + " bytes of XMP");
    const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Xmp, {}, Bytes(xmpBytes, 'x')},
                                               {MetadataBlock::Kind::Exif, {}, TurnedExif()}};
    EncodeSettings settings;
    settings.metadata = &blocks;
    const Read read = ReadFile(Jxl(), Encode(Jxl(), layout, Rows(layout), false, settings));
    // Only the size is checked, because these settings do not ask for lossless coding.
    EXPECT_EQ(read.rows.size(), layout.RowBytes() * layout.height);
    const bool kept = xmpBytes < kMaxSourceMetadataBytes;
    ASSERT_EQ(read.info.metadata.size(), kept ? 2u : 1u);
    EXPECT_EQ(read.info.metadata.front().bytes, TurnedExif()) << "the writer puts EXIF first";
    if (kept) EXPECT_EQ(read.info.metadata.back().bytes, blocks[0].bytes);
    EXPECT_EQ(read.info.warnings, kept ? std::vector<std::string>{}
                                       : std::vector<std::string>{kMetadataPastLimitWarning});
  }
}

TEST_F(JpegXl, NoPrefixOfAFileCrashesTheReader) {
  EncodeSettings settings;
  const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Exif, {}, TurnedExif()}};
  settings.metadata = &blocks;
  const RowLayout layout{kWidth, kHeight, 4, 1};
  const Bytes file = Encode(Jxl(), layout, Rows(layout), false, settings);
  size_t refused = 0;
  // Starts with the empty file and stops one byte short of the whole one, so the number of
  // prefixes equals file.size(). Only the library's own Exception counts as a refusal; one of
  // another type ends the test as a failure.
  for (size_t length = 0; length < file.size(); ++length) {
    const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    try {
      ReadFile(Jxl(), prefix);
    } catch (const Exception&) {
      ++refused;
    }
  }
  EXPECT_EQ(refused, file.size()) << "every prefix ends before the picture does";
}

}  // namespace
}  // namespace talvik::testing
