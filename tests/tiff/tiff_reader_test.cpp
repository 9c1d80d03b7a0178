// The TIFF reader against libtiff's own tools and converter on files
// libtiff writes: every colour model, depth, alpha kind, strips and tiles,
// planes and compression; and what it reads besides pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "codecs/format_registry.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tiff_fixtures.h"
#include "tests/tiff/tiff_decoded.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Full 8-bit alpha, which is also the divisor when alpha is multiplied in.
constexpr uint32_t kOpaque = 255;

// The shell's own lookup ends with status 0 just when it finds the tool, so the tests that need
// one can skip themselves.
bool HaveTool(const std::string& tool) { return RunCommand("command -v " + tool) == 0; }

// Our pixel as libtiff's converter gives it: 8-bit, alpha multiplied in.
uint32_t AsConverted(const DecodedTiff& ours, uint32_t x, uint32_t y, uint32_t channel) {
  // Alpha is the last channel, so the number of colours is also its index: 3 in RGBA, 1 in grey
  // with alpha.
  const uint32_t colours = ours.layout.HasAlpha() ? ours.layout.channels - 1 : ours.layout.channels;
  const uint32_t alpha = ours.layout.HasAlpha() ? ours.Sample8(x, y, colours) : kOpaque;
  if (channel == 3) return alpha;
  // Grey has one level, which stands for red, green and blue alike.
  const uint32_t level = ours.Sample8(x, y, colours == 1 ? 0 : channel);
  // Adding half the divisor rounds to the nearest level: 200 at alpha 128 gives (25600 + 127) /
  // 255 = 100, and opaque pixels keep their level. Because alpha is multiplied in here, our rows
  // must hold straight colours even when the file stores associated ones.
  return (level * alpha + kOpaque / 2) / kOpaque;
}

// The largest difference of a channel between our rows and the RGBA image
// libtiff's tiff2rgba makes of the file.
uint32_t LargestDifferenceFromTiff2rgba(const fs::path& file, const DecodedTiff& ours) {
  const fs::path converted = file.string() + ".rgba.tif";
  if (RunCommand("tiff2rgba -c none '" + file.string() + "' '" + converted.string() + "'") != 0) {
    // The failure is already recorded, so 0 just keeps the caller's limit from failing a second
    // time for the same cause.
    ADD_FAILURE() << "tiff2rgba refused the file";
    return 0;
  }
  uint32_t width = 0, height = 0;
  const std::vector<uint32_t> theirs = LibraryRgba(converted, width, height);
  EXPECT_EQ(width, ours.layout.width);
  EXPECT_EQ(height, ours.layout.height);
  uint32_t largest = 0;
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      // One packed 32-bit value holds all four channels; libtiff's macros take them out in the
      // order that AsConverted numbers them.
      const uint32_t pixel = theirs[size_t{y} * width + x];
      const uint32_t channels[] = {TIFFGetR(pixel), TIFFGetG(pixel), TIFFGetB(pixel), TIFFGetA(pixel)};
      for (uint32_t c = 0; c < 4; ++c) {
        const uint32_t mine = AsConverted(ours, x, y, c);
        // The values are unsigned, so the smaller is taken from the larger: 99 - 100 would wrap
        // round to a huge difference.
        largest = std::max(largest, mine > channels[c] ? mine - channels[c] : channels[c] - mine);
      }
    }
  return largest;
}

// A file to write and the layout its rows should have once read. channels and sampleBytes describe
// the reader's output, not the file: CMYK stores 4 samples and comes out as 3, and a 4-bit palette
// index becomes 3 channels of 1 byte.
struct ModelCase {
  const char* name;
  TiffShape shape;
  uint32_t channels;
  uint32_t sampleBytes;
};

// The size is chosen to leave remainders. A row of 37 pixels ends inside a byte at 1, 2 or 4 bits,
// tiles of 16 are cut to 5 columns at the right and 5 rows at the bottom, and the default strips
// of 4 rows leave a last strip of 1.
TiffShape ShapeOf(uint16_t photometric, uint16_t colourSamples, uint16_t bits) {
  TiffShape shape;
  shape.photometric = photometric;
  shape.colourSamples = colourSamples;
  shape.bits = bits;
  shape.width = 37;
  shape.height = 21;
  return shape;
}

// Takes the shape by value and hands back the changed copy, so a case can be written in place and
// a shared base such as rgb stays as it was.
template <typename Change>
TiffShape With(TiffShape shape, Change change) {
  change(shape);
  return shape;
}

// Each case is written to disk, decoded by our reader and converted by tiff2rgba, and the two
// results are compared pixel by pixel. The expected layout is checked separately, since the
// comparison reduces everything to 8-bit RGBA and would not show a wrong sample width.
TEST(TiffReader, MatchesTiff2rgbaForEveryColourModelDepthAlphaAndLayout) {
  if (!HaveTool("tiff2rgba")) GTEST_SKIP() << "tiff2rgba (libtiff-tools) is not installed";
  const TiffShape grey = ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 8);
  const TiffShape rgb = ShapeOf(PHOTOMETRIC_RGB, 3, 8);
  const ModelCase cases[] = {
      {"white-is-zero 1-bit", ShapeOf(PHOTOMETRIC_MINISWHITE, 1, 1), 1, 1},
      {"grey 4-bit", ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 4), 1, 1},
      {"grey 16-bit", ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 16), 1, 2},
      {"RGB, straight alpha, tiles", With(rgb, [](TiffShape& s) { s.alpha = EXTRASAMPLE_UNASSALPHA, s.tileSide = 16; }), 4, 1},
      {"RGB, associated alpha, planes in tiles", With(rgb, [](TiffShape& s) {
         s.alpha = EXTRASAMPLE_ASSOCALPHA;
         s.separatePlanes = true;
         // Wider tiles than the other cases use: the second tile across holds 5 columns of
         // picture, and the 21 rows do not fill even one tile.
         s.tileSide = 32;
       }), 4, 1},
      {"RGB 16-bit, associated alpha", With(ShapeOf(PHOTOMETRIC_RGB, 3, 16), [](TiffShape& s) { s.alpha = EXTRASAMPLE_ASSOCALPHA; }), 4, 2},
      {"RGB planes, LZW", With(rgb, [](TiffShape& s) { s.separatePlanes = true, s.compression = COMPRESSION_LZW; }), 3, 1},
      {"palette 4-bit", ShapeOf(PHOTOMETRIC_PALETTE, 1, 4), 3, 1},
      {"palette 8-bit, deflate", With(ShapeOf(PHOTOMETRIC_PALETTE, 1, 8), [](TiffShape& s) { s.compression = COMPRESSION_ADOBE_DEFLATE; }), 3, 1},
      {"CMYK", ShapeOf(PHOTOMETRIC_SEPARATED, 4, 8), 3, 1},
      {"CMYK, deflate, tiles", With(ShapeOf(PHOTOMETRIC_SEPARATED, 4, 8), [](TiffShape& s) {
         s.compression = COMPRESSION_ADOBE_DEFLATE;
         s.tileSide = 16;
       }), 3, 1},
      {"YCbCr JPEG strips", With(ShapeOf(PHOTOMETRIC_YCBCR, 3, 8), [](TiffShape& s) {
         s.compression = COMPRESSION_JPEG;
         // JPEG strips need a multiple of the 8-row block, doubled where chroma is halved
         // vertically. 16 meets both, the shape's default of 4 neither.
         s.rowsPerStrip = 16;
       }), 3, 1},
      {"YCbCr JPEG tiles", With(ShapeOf(PHOTOMETRIC_YCBCR, 3, 8), [](TiffShape& s) {
         s.compression = COMPRESSION_JPEG;
         s.tileSide = 16;
       }), 3, 1},
      {"YCbCr uncompressed", ShapeOf(PHOTOMETRIC_YCBCR, 3, 8), 3, 1},
  };
  TempFolder folder;
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder.Path() / "case.tif";
    WriteTiff(file, c.shape);
    const DecodedTiff ours = DecodeTiff(FileBytes(file));
    EXPECT_EQ(ours.layout.channels, c.channels);
    EXPECT_EQ(ours.layout.sampleBytes, c.sampleBytes);
    // One level apart where rounding of 16-bit levels or of alpha differs.
    EXPECT_LE(LargestDifferenceFromTiff2rgba(file, ours), 1u);
  }
}

// tiffcp rewrites one file with each compression, predictor, tiling and
// plane arrangement; every copy gives the original's rows exactly.
TEST(TiffReader, EveryLosslessRewriteByTiffcpGivesTheSameRows) {
  if (!HaveTool("tiffcp")) GTEST_SKIP() << "tiffcp (libtiff-tools) is not installed";
  TempFolder folder;
  const fs::path original = folder.Path() / "original.tif";
  // With an alpha sample the file has four samples a pixel, so "-p separate" splits it into four
  // planes.
  WriteTiff(original, With(ShapeOf(PHOTOMETRIC_RGB, 3, 8), [](TiffShape& s) { s.alpha = EXTRASAMPLE_UNASSALPHA; }));
  const DecodedTiff expected = DecodeTiff(FileBytes(original));
  // In tiffcp's options ":2" asks for the horizontal predictor, -r sets the rows per strip, and -t
  // with -w and -l the tile size. "-r 21" puts the whole picture in one strip, "-r 1" gives each
  // row its own, and the 32 by 48 tiles are neither square nor as short as the picture.
  const char* rewrites[] = {"-c none -r 1",     "-c lzw",          "-c lzw:2",   "-c zip:2 -t -w 16 -l 16",
                            "-c packbits",      "-c lzma",         "-c zstd",    "-c zip -p separate",
                            "-c none -t -w 32 -l 48 -p separate", "-c zip -r 21"};
  for (const char* options : rewrites) {
    SCOPED_TRACE(options);
    const fs::path copy = folder.Path() / "copy.tif";
    // With the last copy gone, the rows read below can come from this rewrite alone.
    fs::remove(copy);
    ASSERT_EQ(RunCommand(std::string("tiffcp ") + options + " '" + original.string() + "' '" + copy.string() + "'"), 0);
    const DecodedTiff rewritten = DecodeTiff(FileBytes(copy));
    EXPECT_EQ(rewritten.layout.channels, expected.layout.channels);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the samples themselves.
    EXPECT_TRUE(rewritten.rows == expected.rows);
  }
}

// A strip too large to decode whole is read row by row, to the same rows.
TEST(TiffReader, ALargeStripReadRowByRowGivesTheRowsOfSmallStrips) {
  if (!HaveTool("tiffcp")) GTEST_SKIP() << "tiffcp (libtiff-tools) is not installed";
  TempFolder folder;
  const fs::path large = folder.Path() / "large.tif";
  const fs::path small = folder.Path() / "small.tif";
  // 17.6 MB of samples in one strip.
  WriteTiff(large, With(ShapeOf(PHOTOMETRIC_RGB, 3, 16), [](TiffShape& s) {
    // 2100 * 1400 pixels of 3 samples at 2 bytes make 17,640,000 bytes.
    s.width = 2100;
    s.height = 1400;
    // Must follow the height, which it copies; set earlier it would take ShapeOf's 21 rows.
    s.rowsPerStrip = s.height;
    s.compression = COMPRESSION_LZW;
  }));
  // Strips of 16 rows hold 201,600 bytes each, so the copy has the same samples in 88 small
  // pieces.
  ASSERT_EQ(RunCommand("tiffcp -r 16 '" + large.string() + "' '" + small.string() + "'"), 0);
  EXPECT_TRUE(DecodeTiff(FileBytes(large)).rows == DecodeTiff(FileBytes(small)).rows);
}

// Samples of any depth scaled to 8 bits, or to 16 bits for more than 8,
// over the full range; 16-bit samples are the file's own. (Grey and alpha
// are checked here: libtiff's converter drops the alpha of grey.)
TEST(TiffReader, ScalesEveryDepthToTheFullRangeAndKeepsDeepSamples) {
  // Most rows here end in unused bits, as 37 samples of 4 bits fill 18.5 bytes; the last case, 16
  // wide, fills exactly 8. The planar cases store alpha apart from grey, and the reader has to
  // interleave the two.
  const TiffShape cases[] = {
      With(ShapeOf(PHOTOMETRIC_RGB, 3, 10), [](TiffShape& s) { s.tileSide = 16; }),
      ShapeOf(PHOTOMETRIC_RGB, 3, 12),
      With(ShapeOf(PHOTOMETRIC_RGB, 3, 16), [](TiffShape& s) { s.separatePlanes = true; }),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 2), [](TiffShape& s) { s.alpha = EXTRASAMPLE_UNASSALPHA, s.separatePlanes = true; }),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 8), [](TiffShape& s) { s.alpha = EXTRASAMPLE_UNASSALPHA, s.tileSide = 16; }),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 8), [](TiffShape& s) {
        s.alpha = EXTRASAMPLE_UNASSALPHA, s.separatePlanes = true, s.compression = COMPRESSION_PACKBITS;
      }),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 16), [](TiffShape& s) {
        s.alpha = EXTRASAMPLE_UNASSALPHA, s.separatePlanes = true, s.compression = COMPRESSION_PACKBITS;
      }),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 4), [](TiffShape& s) {
        // Strips of 9 rows divide the 21 rows into 9, 9 and 3.
        s.alpha = EXTRASAMPLE_UNASSALPHA, s.separatePlanes = true, s.compression = COMPRESSION_PACKBITS, s.rowsPerStrip = 9;
      }),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 1), [](TiffShape& s) {
        s.alpha = EXTRASAMPLE_UNASSALPHA, s.separatePlanes = true, s.compression = COMPRESSION_PACKBITS;
      }),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 8), [](TiffShape& s) {
        // More rows per strip than the picture has, so the single strip holds just 21.
        s.alpha = EXTRASAMPLE_UNASSALPHA, s.separatePlanes = true, s.compression = COMPRESSION_PACKBITS, s.rowsPerStrip = 100;
      }),
      ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 1),
      ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 2),
      // Depths that run across bytes, whose rows no byte table holds.
      ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 3),
      ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 5),
      With(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 4), [](TiffShape& s) { s.width = 16; }),
  };
  for (const TiffShape& shape : cases) {
    SCOPED_TRACE(::testing::Message() << shape.bits << " bits, " << shape.Samples() << " samples");
    const DecodedTiff ours = DecodeTiff(TiffBytes(shape));
    // These stop the test on a mismatch, because the sample loop below counts on this layout.
    ASSERT_EQ(ours.layout.channels, shape.Samples());
    ASSERT_EQ(ours.layout.sampleBytes, shape.bits > 8 ? 2u : 1u);
    // Expected values are scaled by maxOutput / maxValue and rounded to nearest: 512 of 1023 gives
    // (512 * 65535 + 511) / 1023 = 32800. At 16 bits both limits are 65535, so the value is
    // unchanged, and the largest sum, 65535 * 65535 + 32767, still fits in 32 bits.
    const uint32_t maxValue = (1u << shape.bits) - 1;
    const uint32_t maxOutput = shape.bits > 8 ? 65535 : 255;
    for (uint32_t y = 0; y < shape.height; ++y)
      for (uint32_t x = 0; x < shape.width; ++x)
        for (uint32_t c = 0; c < shape.Samples(); ++c)
          ASSERT_EQ(ours.Sample(x, y, c), (TiffFixtureSample(shape, x, y, c) * maxOutput + maxValue / 2) / maxValue)
              << x << "," << y << "," << c;
  }
}

TEST(TiffReader, HandsOnOrientationProfileAndXmpOfTheFirstPage) {
  TiffShape shape = ShapeOf(PHOTOMETRIC_RGB, 3, 8);
  shape.orientation = ORIENTATION_RIGHTTOP;
  // The first four bytes give the profile's own length, 24, and the colour space stands at byte
  // 16: "RGB ", which agrees with the picture.
  shape.icc = {0, 0, 0, 24, 'a', 'b', 'c', 'd', 0, 0, 0, 0, 'm', 'n', 't', 'r', 'R', 'G', 'B', ' ', 0, 0, 0, 0};
  shape.xmp = {'<', 'x', '/', '>'};
  // The further pages differ in size, so the width check below also shows that the first page was
  // the one read.
  shape.extraPages = 2;
  const DecodedTiff ours = DecodeTiff(TiffBytes(shape));
  EXPECT_EQ(ours.layout.width, shape.width);
  EXPECT_EQ(ours.info.orientation, 6);
  EXPECT_EQ(ours.info.colour.kind, ColourDescription::Kind::Icc);
  EXPECT_EQ(ours.info.colour.icc, shape.icc);
  ASSERT_EQ(ours.info.metadata.size(), 1u);
  EXPECT_EQ(ours.info.metadata[0].kind, MetadataBlock::Kind::Xmp);
  EXPECT_EQ(ours.info.metadata[0].bytes, shape.xmp);
  // Rows come as stored: the orientation is applied once, later.
  EXPECT_EQ(ours.Sample(1, 0, 0), TiffFixtureSample(shape, 1, 0, 0));
}

// A CMYK profile does not describe the RGB its inks were made into.
TEST(TiffReader, LeavesOutAProfileOfAnotherColourSpace) {
  TiffShape shape = ShapeOf(PHOTOMETRIC_SEPARATED, 4, 8);
  // Laid out like the RGB profile above, but naming CMYK at byte 16. It agrees with the file's
  // inks and not with the RGB rows handed out.
  shape.icc = {0, 0, 0, 24, 'a', 'b', 'c', 'd', 0, 0, 0, 0, 'p', 'r', 't', 'r', 'C', 'M', 'Y', 'K', 0, 0, 0, 0};
  const DecodedTiff ours = DecodeTiff(TiffBytes(shape));
  EXPECT_EQ(ours.info.colour.kind, ColourDescription::Kind::Untagged);
  // The profile is not dropped silently: the reader leaves one warning.
  EXPECT_EQ(ours.info.warnings.size(), 1u);
}

// The library's converter keeps the stored order too, whatever the tag.
TEST(TiffReader, LibraryConvertedRowsComeAsStored) {
  TiffShape shape = ShapeOf(PHOTOMETRIC_YCBCR, 3, 8);
  shape.orientation = ORIENTATION_BOTRIGHT;
  const DecodedTiff turned = DecodeTiff(TiffBytes(shape));
  // Just the tag changes between the two files, so a reader that turned or flipped the rows by it
  // would make them differ.
  shape.orientation = ORIENTATION_TOPLEFT;
  const DecodedTiff upright = DecodeTiff(TiffBytes(shape));
  EXPECT_EQ(turned.info.orientation, 3);
  EXPECT_TRUE(turned.rows == upright.rows);
}

// Formats are compared by pointer, so both byte orders and BigTIFF must lead to the very same
// description as the file libtiff wrote.
TEST(TiffReader, RecognisedByItsFirstBytes) {
  const Bytes file = TiffBytes(ShapeOf(PHOTOMETRIC_MINISBLACK, 1, 8));
  const FormatDescription* format = FormatForHead(file);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->name, "TIFF");
  // A classic header is the byte order mark, 42 in that order and the offset of the first
  // directory. BigTIFF has 43 instead, followed by its offset size of 8.
  const Bytes bigEndian = {'M', 'M', 0, 42, 0, 0, 0, 8};
  const Bytes bigTiff = {'I', 'I', 43, 0, 8, 0, 0, 0};
  EXPECT_EQ(FormatForHead(bigEndian), format);
  EXPECT_EQ(FormatForHead(bigTiff), format);
  // The two letters of the byte order mark must agree; a mixed pair belongs to no format.
  EXPECT_EQ(FormatForHead(Bytes{'I', 'M', 42, 0}), nullptr);
  // The lookup by extension takes capitals, and no leading dot.
  EXPECT_EQ(FormatForExtension("TIF"), format);
}

}  // namespace
}  // namespace talvik::testing
