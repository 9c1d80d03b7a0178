// The TIFF writer: every sample comes back exactly, at 8 and 16 bits, through
// libtiff itself and through our reader; libtiff's tools take the files; the
// profile, XMP and EXIF's parts come back as the file's own tags and
// directories.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <tiffio.h>

#include "codecs/tiff/tiff_description.h"
#include "imaging/memory_stream.h"
#include "tests/support/encoded_rows.h"
#include "tests/support/temp_folder.h"
#include "tests/tiff/tiff_decoded.h"

namespace talvik::testing {
namespace {

constexpr uint32_t kWidth = 37;
constexpr uint32_t kHeight = 23;

// Samples that use every bit of their width (16-bit ones their low byte too).
Bytes Rows(const RowLayout& layout) {
  Bytes rows(layout.RowBytes() * layout.height);
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 131 + i / 7);
  return rows;
}

Bytes Encode(const RowLayout& layout, const Bytes& rows, bool opaqueAlpha, const EncodeSettings& settings = {}) {
  return EncodeRows(TiffDescription(), settings, layout, rows, opaqueAlpha);
}

// A TIFF file of ours opened by libtiff over its bytes in a file.
struct LibraryFile {
  TempFolder folder;
  std::filesystem::path path;
  TIFF* tiff = nullptr;
  explicit LibraryFile(const Bytes& bytes) : path(folder.Write("result.tif", std::string(bytes.begin(), bytes.end()))) {
    tiff = TIFFOpen(path.string().c_str(), "r");
  }
  ~LibraryFile() {
    if (tiff != nullptr) TIFFClose(tiff);
  }
  template <typename T>
  T Field(ttag_t tag) const {
    T value{};
    EXPECT_EQ(TIFFGetField(tiff, tag, &value), 1) << "tag " << tag;
    return value;
  }
};

// The rows as the file holds them: an opaque alpha channel left out.
Bytes WithoutAlpha(const RowLayout& layout, const Bytes& rows) {
  Bytes out;
  const size_t pixel = size_t{layout.channels} * layout.sampleBytes;
  for (size_t at = 0; at < rows.size(); at += pixel) out.insert(out.end(), rows.begin() + at, rows.begin() + at + pixel - layout.sampleBytes);
  return out;
}

TEST(TiffWriter, EverySampleComesBackThroughLibtiffAndOurReader) {
  const struct {
    uint32_t channels, sampleBytes;
    bool opaqueAlpha;
    uint16_t photometric, samplesPerPixel;
  } cases[] = {{1, 1, false, PHOTOMETRIC_MINISBLACK, 1}, {3, 1, false, PHOTOMETRIC_RGB, 3},
               {4, 1, false, PHOTOMETRIC_RGB, 4},        {4, 1, true, PHOTOMETRIC_RGB, 3},
               {1, 2, false, PHOTOMETRIC_MINISBLACK, 1}, {3, 2, false, PHOTOMETRIC_RGB, 3},
               {4, 2, false, PHOTOMETRIC_RGB, 4},        {4, 2, true, PHOTOMETRIC_RGB, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.channels) + " channels of " + std::to_string(8 * c.sampleBytes) + " bits" +
                 (c.opaqueAlpha ? ", opaque" : ""));
    const RowLayout layout{kWidth, kHeight, c.channels, c.sampleBytes};
    const Bytes rows = Rows(layout);
    const Bytes file = Encode(layout, rows, c.opaqueAlpha);
    const Bytes stored = c.opaqueAlpha ? WithoutAlpha(layout, rows) : rows;

    LibraryFile library(file);
    ASSERT_NE(library.tiff, nullptr);
    EXPECT_EQ(library.Field<uint16_t>(TIFFTAG_COMPRESSION), COMPRESSION_ADOBE_DEFLATE);
    EXPECT_EQ(library.Field<uint16_t>(TIFFTAG_PREDICTOR), PREDICTOR_HORIZONTAL);
    EXPECT_EQ(library.Field<uint16_t>(TIFFTAG_PHOTOMETRIC), c.photometric);
    EXPECT_EQ(library.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL), c.samplesPerPixel);
    EXPECT_EQ(library.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE), 8 * c.sampleBytes);
    Bytes read(stored.size());
    const size_t rowBytes = stored.size() / kHeight;
    ASSERT_EQ(static_cast<size_t>(TIFFScanlineSize(library.tiff)), rowBytes);
    for (uint32_t y = 0; y < kHeight; ++y) ASSERT_EQ(TIFFReadScanline(library.tiff, read.data() + y * rowBytes, y), 1);
    EXPECT_EQ(read, stored);

    const DecodedTiff ours = DecodeTiff(file);
    EXPECT_EQ(ours.rows, stored);
  }
}

TEST(TiffWriter, LibtiffsToolsTakeTheFile) {
  if (RunCommand("command -v tiffcp >/dev/null && command -v tiffcmp >/dev/null && command -v tiffinfo >/dev/null") != 0)
    GTEST_SKIP() << "libtiff's tools are not installed";
  const RowLayout layout{kWidth, kHeight, 4, 2};
  TempFolder folder;
  const Bytes file = Encode(layout, Rows(layout), false);
  const std::string ours = folder.Write("ours.tif", std::string(file.begin(), file.end())).string();
  const std::string plain = (folder.Path() / "plain.tif").string();
  EXPECT_EQ(RunCommand("tiffinfo -D '" + ours + "' >/dev/null 2>&1"), 0);
  ASSERT_EQ(RunCommand("tiffcp -c none '" + ours + "' '" + plain + "'"), 0);
  EXPECT_EQ(RunCommand("tiffcmp '" + ours + "' '" + plain + "' >/dev/null"), 0) << "the same samples uncompressed";
}

// An EXIF block, big-endian as many cameras write it: a make and
// orientation 6 in its first directory, and an Exif directory with an ISO
// speed, an exposure time (a rational, out of its entry) and a user
// comment.
Bytes BigEndianExif() {
  Bytes b = {'M', 'M', 0, 42, 0, 0, 0, 8};
  const auto u16 = [&](uint16_t v) { b.insert(b.end(), {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)}); };
  const auto u32 = [&](uint32_t v) { u16(static_cast<uint16_t>(v >> 16)); u16(static_cast<uint16_t>(v)); };
  // IFD0 at 8: 3 entries, then the next offset: 8 + 2 + 36 + 4 = 50.
  u16(3);
  u16(271), u16(2), u32(4), b.insert(b.end(), {'C', 'a', 'm', 0});
  u16(274), u16(3), u32(1), u16(6), u16(0);
  u16(0x8769), u16(4), u32(1), u32(50);
  u32(0);
  // Exif IFD at 50: 3 entries, next offset, then the rational at 50 + 2 + 36 + 4 = 92.
  u16(3);
  u16(0x829A), u16(5), u32(1), u32(92);
  u16(0x8827), u16(3), u32(1), u16(200), u16(0);
  u16(0x9286), u16(7), u32(4), b.insert(b.end(), {'h', 'e', 'y', '!'});
  u32(0);
  u32(1), u32(100);
  return b;
}

TEST(TiffWriter, CarriesTheProfileXmpAndExifsParts) {
  ColourDescription profile;
  profile.kind = ColourDescription::Kind::Icc;
  profile.icc.assign(141, 7);
  const Bytes xmp = {'<', 'x', ':', 'x', 'm', 'p', 'm', 'e', 't', 'a', '/', '>'};
  const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Exif, {}, BigEndianExif()},
                                             {MetadataBlock::Kind::Xmp, {}, xmp}};
  EncodeSettings settings;
  settings.profile = &profile;
  settings.metadata = &blocks;
  const RowLayout layout{kWidth, kHeight, 3, 1};
  const Bytes rows = Rows(layout);
  LibraryFile library(Encode(layout, rows, false, settings));
  ASSERT_NE(library.tiff, nullptr);

  uint32_t count = 0;
  const uint8_t* data = nullptr;
  ASSERT_EQ(TIFFGetField(library.tiff, TIFFTAG_ICCPROFILE, &count, &data), 1);
  EXPECT_EQ(Bytes(data, data + count), profile.icc);
  ASSERT_EQ(TIFFGetField(library.tiff, TIFFTAG_XMLPACKET, &count, &data), 1);
  EXPECT_EQ(Bytes(data, data + count), xmp);
  EXPECT_EQ(library.Field<uint16_t>(TIFFTAG_ORIENTATION), ORIENTATION_RIGHTTOP);
  EXPECT_STREQ(library.Field<const char*>(TIFFTAG_MAKE), "Cam");
  // The pixels come before the Exif directory is read.
  Bytes first(layout.RowBytes());
  ASSERT_EQ(TIFFReadScanline(library.tiff, first.data(), 0), 1);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), rows.begin()));

  const auto exif = library.Field<uint64_t>(TIFFTAG_EXIFIFD);
  ASSERT_EQ(TIFFReadEXIFDirectory(library.tiff, exif), 1);
  uint16_t isoCount = 0;
  const uint16_t* iso = nullptr;
  ASSERT_EQ(TIFFGetField(library.tiff, EXIFTAG_ISOSPEEDRATINGS, &isoCount, &iso), 1);
  ASSERT_EQ(isoCount, 1);
  EXPECT_EQ(iso[0], 200);
  float exposure = 0;  // libtiff hands its EXIF rationals as floats
  ASSERT_EQ(TIFFGetField(library.tiff, EXIFTAG_EXPOSURETIME, &exposure), 1);
  EXPECT_FLOAT_EQ(exposure, 0.01F);
  uint32_t commentCount = 0;
  const uint8_t* comment = nullptr;
  ASSERT_EQ(TIFFGetField(library.tiff, EXIFTAG_USERCOMMENT, &commentCount, &comment), 1);
  EXPECT_EQ(std::string(comment, comment + commentCount), "hey!");
}

TEST(TiffWriter, ADamagedExifBlockLeavesJustThePicture) {
  const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Exif, {}, {'M', 'M', 0, 42, 0xFF, 0, 0, 8}}};
  EncodeSettings settings;
  settings.metadata = &blocks;
  const RowLayout layout{kWidth, kHeight, 1, 1};
  const Bytes rows = Rows(layout);
  const Bytes file = Encode(layout, rows, false, settings);
  LibraryFile library(file);
  ASSERT_NE(library.tiff, nullptr);
  uint64_t exif = 0;
  EXPECT_EQ(TIFFGetField(library.tiff, TIFFTAG_EXIFIFD, &exif), 0);
  EXPECT_EQ(DecodeTiff(file).rows, rows);
}

}  // namespace
}  // namespace talvik::testing
