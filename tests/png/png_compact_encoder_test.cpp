// Thumbnails' PNG files (EncodeSettings::fewestBytes): the colour type and
// depth chosen by the pixels, every pixel kept exactly (libpng decodes
// them), and the compression chosen by the content or by --png-level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>

#include "codecs/png/png_compact_encoder.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_row_encoder.h"
#include "imaging/encode_settings.h"
#include "imaging/memory_stream.h"
#include "libpng_oracle.h"

namespace talvik::testing {
namespace {

constexpr uint32_t kWidth = 40;
// The default 1200 pixels are enough for a 257-colour pattern to show every colour at least four
// times.
constexpr uint32_t kHeight = 30;
// Widens 8 bits to 16 by repeating the byte: 255 * 257 = 65535, and 0 stays 0.
constexpr uint16_t kWiden = 257;

// Rows lie one after another without padding, one byte per sample. opaqueAlpha is handed to the
// encoder and also makes ExpectedColour ignore the stored alpha.
struct Picture {
  RowLayout layout;
  std::vector<uint8_t> rows;
  bool opaqueAlpha = false;
};

using PixelOf = std::function<void(uint32_t index, uint8_t* pixel)>;

// Pixel i (row by row) set by the function.
Picture Paint(uint32_t channels, const PixelOf& pixelOf, uint32_t width = kWidth, uint32_t height = kHeight) {
  Picture picture{{width, height, channels, 1}, std::vector<uint8_t>(size_t{width} * height * channels)};
  for (uint32_t i = 0; i < width * height; ++i) pixelOf(i, picture.rows.data() + size_t{i} * channels);
  return picture;
}

// Grey from a list of levels, repeated.
PixelOf Levels(std::vector<uint8_t> levels) {
  return [levels](uint32_t i, uint8_t* pixel) { pixel[0] = levels[i % levels.size()]; };
}

// n distinct colours, as RGB, the last appearing at pixel n - 1.
PixelOf RgbColours(uint32_t n) {
  // Colour 256 has red 0 again, like colour 0, but its green is 120 instead of 20, so the 257th
  // colour is really new. Green is never 50 like blue, so no pixel is grey and the grey types stay
  // out of reach.
  return [n](uint32_t i, uint8_t* pixel) {
    const uint32_t c = i % n;
    pixel[0] = static_cast<uint8_t>(c);
    pixel[1] = static_cast<uint8_t>(20 + (c >> 8) * 100);
    pixel[2] = 50;
  };
}

// n distinct colours of only 128 red, green and blue: alpha tells the rest
// apart (the 257th differs from the 1st by its alpha alone).
PixelOf RgbaColours(uint32_t n) {
  // Colours 0 to 127 have alpha 255, 128 to 255 have alpha 195, and colour 256 has alpha 135. With
  // n = 256, exactly half the colours are therefore not opaque.
  return [n](uint32_t i, uint8_t* pixel) {
    const uint32_t c = i % n;
    pixel[0] = static_cast<uint8_t>(c % 128);
    pixel[1] = 7;
    pixel[2] = static_cast<uint8_t>(255 - c % 128);
    pixel[3] = static_cast<uint8_t>(255 - (c / 128) * 60);
  };
}

// Grey, or grey with alpha, in rows of colour.
PixelOf GreyInColour(bool withAlpha) {
  return [withAlpha](uint32_t i, uint8_t* pixel) {
    // Since 7 is odd, any 256 pixels in a row cover every level. With alpha, which steps every
    // third pixel, the pairs repeat only after 768 pixels, too many for a palette of 256.
    const auto level = static_cast<uint8_t>(i * 7);
    std::memset(pixel, level, 3);
    if (withAlpha) pixel[3] = static_cast<uint8_t>(i / 3);
  };
}

// Runs the encoder in its required order: Start with the layout, one WriteRow per row from the
// top, then Finish. The bytes are taken only after Finish, when the file is complete.
Bytes Encode(const Picture& picture, int pngLevel = kFormatsOwnChoice) {
  EncodeSettings settings;
  settings.pngLevel = pngLevel;
  PngCompactEncoder encoder(settings);
  MemoryStream out;
  encoder.Start(EncoderInput{picture.layout, picture.opaqueAlpha}, out);
  for (uint32_t y = 0; y < picture.layout.height; ++y)
    encoder.WriteRow(picture.rows.data() + size_t{y} * picture.layout.RowBytes());
  encoder.Finish();
  return out.Bytes();
}

// The colour a correct file must decode to at pixel i. One-channel pictures repeat their sample in
// red, green and blue, and alpha counts only with four channels that are not declared opaque.
Rgba16 ExpectedColour(const Picture& picture, size_t i) {
  const uint32_t channels = picture.layout.channels;
  const uint8_t* p = picture.rows.data() + i * channels;
  const bool grey = channels == 1;
  const uint8_t alpha = channels == 4 && !picture.opaqueAlpha ? p[3] : 255;
  return MakeColor(static_cast<uint16_t>(p[0] * kWiden), static_cast<uint16_t>(p[grey ? 0 : 1] * kWiden),
                   static_cast<uint16_t>(p[grey ? 0 : 2] * kWiden), static_cast<uint16_t>(alpha * kWiden));
}

// A colour as one number, for comparing and printing.
uint64_t Packed(const Rgba16& c) {
  return uint64_t{c.red} << 48 | uint64_t{c.green} << 32 | uint64_t{c.blue} << 16 | c.alpha;
}

// Keeps the order, so two whole images can be compared in one expectation.
std::vector<uint64_t> Packed(const std::vector<Rgba16>& colours) {
  std::vector<uint64_t> packed;
  for (const Rgba16& c : colours) packed.push_back(Packed(c));
  return packed;
}

// The data length of the file's first chunk of the type; -1 when it has none.
int64_t ChunkLength(const Bytes& file, const char* type) {
  // Starts after the 8-byte signature. A chunk takes its data length plus 12 bytes for length,
  // type and CRC, so after IHDR with 13 data bytes the walk goes from 8 to 33.
  for (size_t at = 8; at + 8 <= file.size();) {
    const uint32_t length = (uint32_t{file[at]} << 24) | (uint32_t{file[at + 1]} << 16) |
                            (uint32_t{file[at + 2]} << 8) | file[at + 3];
    if (std::memcmp(file.data() + at + 4, type, 4) == 0) return length;
    at += size_t{length} + 12;
  }
  return -1;
}

struct PlanCase {
  const char* name;
  Picture picture;
  uint8_t colorType;
  uint8_t bitDepth;
  int64_t transparencyEntries;  // the tRNS chunk's length, -1 for none
};

void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.name; }

// The given function sets only the first three bytes. Alpha is filled with 255 as well as declared
// opaque, so the flag agrees with the data.
Picture OpaqueRgba(const PixelOf& rgb) {
  Picture picture = Paint(4, [&](uint32_t i, uint8_t* pixel) {
    rgb(i, pixel);
    pixel[3] = 255;
  });
  picture.opaqueAlpha = true;
  return picture;
}

// Steps that divide 255 end exactly on white: 85 gives 0, 85, 170, 255, and 17 gives sixteen
// levels. The counter is wider than a byte because with step 1 a byte would wrap from 255 to 0 and
// loop forever.
std::vector<uint8_t> EveryLevel(uint32_t step) {
  std::vector<uint8_t> levels;
  for (uint32_t level = 0; level <= 255; level += step) levels.push_back(static_cast<uint8_t>(level));
  return levels;
}

// Cases sit on both sides of the limits. Levels 10, 20 and 200 fit no grey depth below 8 bits, but
// three palette entries need only 2-bit indices; five colours exceed the four that 2 bits can hold
// and go to 4 bits. The 128 tRNS entries for 256 colours require the translucent ones to come
// first in the palette, as PNG lets only trailing opaque entries be left out.
const PlanCase kPlans[] = {
    {"BlackAndWhiteIsOneBitGrey", Paint(1, Levels({0, 255, 255})), kColorTypeGray, 1, -1},
    {"QuarterLevelsAreTwoBitGrey", Paint(1, Levels(EveryLevel(85))), kColorTypeGray, 2, -1},
    {"SixteenthLevelsAreFourBitGrey", Paint(1, Levels(EveryLevel(17))), kColorTypeGray, 4, -1},
    {"ThreeOddGreysTakeATwoBitPalette", Paint(1, Levels({10, 20, 200})), kColorTypePalette, 2, -1},
    {"EveryGreyIsEightBitGrey", Paint(1, Levels(EveryLevel(1))), kColorTypeGray, 8, -1},
    {"GreyStoredInColourIsGrey", Paint(3, GreyInColour(false)), kColorTypeGray, 8, -1},
    {"GreyWithManyAlphasIsGreyAlpha", Paint(4, GreyInColour(true)), kColorTypeGrayAlpha, 8, -1},
    {"TwoColoursTakeOneBit", Paint(3, RgbColours(2)), kColorTypePalette, 1, -1},
    {"FiveColoursTakeFourBits", OpaqueRgba(RgbColours(5)), kColorTypePalette, 4, -1},
    {"Rgb256ColoursArePalette", Paint(3, RgbColours(256)), kColorTypePalette, 8, -1},
    {"Rgb257ColoursAreRgb", Paint(3, RgbColours(257)), kColorTypeRgb, 8, -1},
    {"Rgba256ColoursArePalette", Paint(4, RgbaColours(256)), kColorTypePalette, 8, 128},
    {"Rgba257ColoursAreRgba", Paint(4, RgbaColours(257)), kColorTypeRgba, 8, -1},
    {"OpaqueRgba257ColoursAreRgb", OpaqueRgba(RgbColours(257)), kColorTypeRgb, 8, -1},
};

class PngCompactPlans : public ::testing::TestWithParam<PlanCase> {};

// Checks the choice of type and depth first, then every pixel. The tRNS length is read from the
// file itself because LibpngImage records only whether the chunk is there.
TEST_P(PngCompactPlans, SmallestTypeKeepsEveryPixel) {
  const PlanCase& c = GetParam();
  const Bytes file = Encode(c.picture);
  LibpngImage image;
  ASSERT_DECODED_BY_LIBPNG(file, image);
  EXPECT_EQ(image.colorType, c.colorType);
  EXPECT_EQ(image.bitDepth, c.bitDepth);
  EXPECT_EQ(ChunkLength(file, "tRNS"), c.transparencyEntries);
  ASSERT_EQ(image.pixels.size(), size_t{c.picture.layout.width} * c.picture.layout.height);
  for (size_t i = 0; i < image.pixels.size(); ++i)
    ASSERT_EQ(Packed(image.pixels[i]), Packed(ExpectedColour(c.picture, i))) << "pixel " << i;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngCompactPlans, ::testing::ValuesIn(kPlans),
                         [](const auto& info) { return std::string(info.param.name); });

// A photograph: every pixel its own colour.
Picture Photograph() {
  return Paint(3, [](uint32_t i, uint8_t* pixel) {
    // The 200 here must equal the width passed to Paint below, or x and y would not be the pixel's
    // column and row.
    const uint32_t x = i % 200;
    const uint32_t y = i / 200;
    pixel[0] = static_cast<uint8_t>(x + (y * y) % 7);
    pixel[1] = static_cast<uint8_t>(y * 2 + (x * 13) % 5);
    pixel[2] = static_cast<uint8_t>((x * y) / 64);
  }, 200, 150);
}

// Flat art with more colours than a palette: bands of a 300-step ramp,
// each colour held for a run of pixels, with repeated shapes.
Picture FlatArt() {
  return Paint(3, [](uint32_t i, uint8_t* pixel) {
    const uint32_t x = i % 200;
    const uint32_t y = i / 200;
    // Bands run from 0 to 14 * 20 + 19 = 299. Red alone would repeat from band 256 on, so green
    // changes from 100 to 200 there. With the letter colour that makes 301 colours, more than a
    // palette holds.
    const uint32_t band = (y / 10) * 20 + x / 10;
    const bool letter = (x % 10 < 3 && y % 10 < 7) || (y % 10 == 3);
    pixel[0] = letter ? 0 : static_cast<uint8_t>(band);
    pixel[1] = letter ? 0 : static_cast<uint8_t>(band >> 8 ? 200 : 100);
    pixel[2] = 90;
  }, 200, 150);
}

// The whole files are compared, so for such content the compact encoder must match the row
// encoder's compression and chunk layout, not just its size.
TEST(PngCompactEncoding, PhotographsKeepTheRowEncodersBytes) {
  const Picture photo = Photograph();
  PngRowEncoder reference;
  MemoryStream out;
  reference.Start(EncoderInput{photo.layout}, out);
  for (uint32_t y = 0; y < photo.layout.height; ++y)
    reference.WriteRow(photo.rows.data() + size_t{y} * photo.layout.RowBytes());
  reference.Finish();
  EXPECT_EQ(Encode(photo), out.Bytes());
}

TEST(PngCompactEncoding, FlatArtIsSearchedForRepeats) {
  const Picture art = FlatArt();
  const Bytes file = Encode(art);
  LibpngImage image;
  ASSERT_DECODED_BY_LIBPNG(file, image);
  // The type is still RGB, so the smaller size checked below cannot come from a palette.
  EXPECT_EQ(image.colorType, kColorTypeRgb);
  PngRowEncoder runs;
  MemoryStream out;
  runs.Start(EncoderInput{art.layout}, out);
  for (uint32_t y = 0; y < art.layout.height; ++y) runs.WriteRow(art.rows.data() + size_t{y} * art.layout.RowBytes());
  runs.Finish();
  EXPECT_LT(file.size(), out.Bytes().size());
}

TEST(PngCompactEncoding, LevelSetsTheDeflateEffort) {
  for (const Picture& picture : {Photograph(), Paint(3, RgbColours(100))}) {
    const Bytes stored = Encode(picture, 0);
    const Bytes packed = Encode(picture, 9);
    // Dividing by the channels gives the pixel count, a bound that holds for both pictures. The
    // 100 colours may become a palette with one index byte per pixel, 1200 in all, and stored data
    // adds filter bytes and headers to that.
    EXPECT_GT(stored.size(), picture.rows.size() / picture.layout.channels);
    EXPECT_LT(packed.size(), stored.size());
    LibpngImage storedImage;
    LibpngImage packedImage;
    ASSERT_DECODED_BY_LIBPNG(stored, storedImage);
    ASSERT_DECODED_BY_LIBPNG(packed, packedImage);
    // The level may change only the size: both files must decode to the same pixels.
    EXPECT_EQ(Packed(storedImage.pixels), Packed(packedImage.pixels));
  }
}

}  // namespace
}  // namespace talvik::testing
