/*
 * Checks the arithmetic beneath the raster store: widening narrow channels to 16 bits, comparing
 * descriptions, computing line and buffer sizes, and placing channels inside a pixel. The first
 * tests call these functions directly. The channel tests write one pixel into a fresh store
 * through a given layout and compare the complete buffer, so bit positions, byte order, line order
 * and padding are all checked at once.
 */
#include <gtest/gtest.h>

#include <vector>

#include "imaging/bitmap_layouts.h"
#include "imaging/channel_bits.h"
#include "imaging/raster_image.h"
#include "imaging/raw_image_description.h"

namespace talvik {
namespace {

// Narrow fields repeat their bits down to bit 0; 8- and 16-bit channels keep
// their own rules.
TEST(ChannelExpansion, WorkedExamples) {
  // An 8-bit channel does not simply repeat its byte, which would give 0x8080.
  EXPECT_EQ(ExpandChannel(0x80, 8), 0x8092);
  EXPECT_EQ(ExpandChannel(0xFF, 8), 0xFFFF);
  EXPECT_EQ(ExpandChannel(0x1234, 16), 0x1234);
  // A channel of zero bits gives 0 whatever value is passed.
  EXPECT_EQ(ExpandChannel(5, 0), 0);
  // 0x16 is 10110 in binary; repeated and cut at 16 bits it reads 1011 0101 1010 1101, which is
  // 0xB5AD.
  EXPECT_EQ(ExpandChannel(0x16, 5), 0xB5AD);
  EXPECT_EQ(ExpandChannel(1, 1), 0xFFFF);
  EXPECT_EQ(ExpandChannel(0, 1), 0);
  EXPECT_EQ(ExpandChannel(1, 2), 0x5555);
  EXPECT_EQ(ExpandChannel(2, 2), 0xAAAA);
  EXPECT_EQ(ExpandChannel(5, 3), 0xB6DB);
  EXPECT_EQ(ExpandChannel(10, 4), 0xAAAA);
  EXPECT_EQ(ExpandChannel(0x3F, 6), 0xFFFF);
  // A field wider than 8 bits follows the same rule: its ten bits come first, then its top six
  // again.
  EXPECT_EQ(ExpandChannel(0x155, 10), 0x5555);
}

// Fields of 1, 2, 3, 4 and 7 bits: the high byte of every widened level is
// the level scaled to 8 bits and rounded, so a saved 8-bit channel is exact.
TEST(ChannelExpansion, HighByteIsTheRoundedEightBitLevel) {
  for (uint32_t bits : {1u, 2u, 3u, 4u, 7u}) {
    // The largest level of the field. The check below computes v * 255 / top, rounded, in whole
    // numbers: level 5 of 3 bits gives 2557 / 14 = 182, or 0xB6, the high byte of 0xB6DB.
    const uint32_t top = (1u << bits) - 1;
    for (uint32_t v = 0; v <= top; ++v)
      EXPECT_EQ(ExpandChannel(v, bits) >> 8, (v * 255 * 2 + top) / (2 * top)) << bits << " bits, level " << v;
  }
}

TEST(RawImageDescription, EqualityIgnoresFieldsThatCannotMatter) {
  RawImageDescription a = WithSize(Desc24BGR, 4, 4);
  RawImageDescription b = a;
  b.AlphaShift = 7;  // no alpha channel: its position does not count
  b.MaskShift = 3;   // no mask
  EXPECT_TRUE(a == b);
  // IdenticalTo compares the ignored positions as well, so it is the stricter of the two.
  EXPECT_FALSE(a.IdenticalTo(b));
  b.Width = 5;
  EXPECT_FALSE(a == b);

  RawImageDescription gray = a;
  gray.Format = RawImageFormat::fmtGray;
  RawImageDescription gray2 = gray;
  gray2.GreenShift = 1;  // green and blue positions only count for RGBA
  EXPECT_TRUE(gray == gray2);
  // The red position does count for gray, unlike those of green and blue.
  gray2.RedShift = 1;
  EXPECT_FALSE(gray == gray2);
}

TEST(RawImageDescription, BufferSizesFollowLinePadding) {
  // 72 bits are 9 bytes, padded to the next multiple of 4.
  EXPECT_EQ(BytesPerLine(3, 24, RawImageLineEnd::endDWord), 12u);
  EXPECT_EQ(BytesPerLine(1, 1, RawImageLineEnd::endWord), 2u);
  // 17 bits need 3 bytes, padded to 4.
  EXPECT_EQ(BytesPerLine(17, 1, RawImageLineEnd::endWord), 4u);
  EXPECT_EQ(BytesPerLine(3, 4, RawImageLineEnd::endPacked), 2u);
  EXPECT_EQ(BufferSize(3, 1, 4, RawImageLineEnd::endPacked), 2u);
  // Packed lines follow each other without starting on a new byte, so this is 5 bytes and not
  // three lines of 2.
  EXPECT_EQ(BufferSize(3, 3, 4, RawImageLineEnd::endPacked), 5u);  // 36 bits
  EXPECT_EQ(DataSizeOf(WithSize(Desc32BGRA, 5, 2)), 40u);
  // Five mask bits take one byte, padded to 2 in each of the two lines.
  EXPECT_EQ(MaskSizeOf(WithSize(Desc32BGRAMasked, 5, 2)), 4u);
  // The true size, about 2 to the power of 67 bytes, does not fit 64 bits. The result must stay
  // huge, since a wrapped small number would pass a later size check.
  EXPECT_EQ(BufferSize(0xFFFFFFFFu, 0xFFFFFFFFu, 64, RawImageLineEnd::endDQWord) > (uint64_t{1} << 60), true);
}

// A requested depth and the description fields expected for it.
struct DepthCase {
  uint32_t depth;
  RawImageFormat format;
  uint8_t descDepth, bitsPerPixel, redBits, redShift, greenBits, alphaBits;
};

TEST(RawImageDescription, ReaderDescriptionForDepth) {
  // Requested depths do not always come back unchanged: 0 gives 32 bits with alpha, 4 and 8 give
  // 24, and 12 gives 5-5-5 colour, which is depth 15 in 16-bit pixels.
  const DepthCase cases[] = {
      {0, RawImageFormat::fmtRGBA, 32, 32, 8, 16, 8, 8},  {1, RawImageFormat::fmtGray, 1, 1, 1, 0, 1, 0},   {4, RawImageFormat::fmtRGBA, 24, 24, 8, 16, 8, 0},
      {8, RawImageFormat::fmtRGBA, 24, 24, 8, 16, 8, 0},  {12, RawImageFormat::fmtRGBA, 15, 16, 5, 10, 5, 0}, {16, RawImageFormat::fmtRGBA, 16, 16, 5, 11, 6, 0},
      {24, RawImageFormat::fmtRGBA, 24, 24, 8, 16, 8, 0}, {32, RawImageFormat::fmtRGBA, 32, 32, 8, 16, 8, 8},
  };
  for (const DepthCase& c : cases) {
    const RawImageDescription d = ReaderDescriptionForDepth(7, 3, c.depth);
    SCOPED_TRACE(c.depth);
    EXPECT_EQ(d.Format, c.format);
    EXPECT_EQ(d.Depth, c.descDepth);
    EXPECT_EQ(d.BitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(d.RedBits, c.redBits);
    EXPECT_EQ(d.RedShift, c.redShift);
    EXPECT_EQ(d.GreenBits, c.greenBits);
    EXPECT_EQ(d.AlphaBits, c.alphaBits);
    EXPECT_EQ(d.MaskBitsPerPixel, 1);
    EXPECT_EQ(d.Width, 7u);
    // Only the 1-bit layout pads its lines to 2 bytes; the others pad to 4.
    EXPECT_EQ(d.LineEnd, c.depth == 1 ? RawImageLineEnd::endWord : RawImageLineEnd::endDWord);
  }
}

// Writes one colour into a store of the given layout and answers the buffer.
std::vector<uint8_t> StoreOnePixel(const RawImageDescription& layout, const Rgba16& color, int x = 0, int y = 0) {
  RasterImage image;
  // Setting the layout gives a zeroed buffer, so every non-zero byte in the result comes from the
  // one write below.
  image.SetDescription(layout);
  image.SetColor(x, y, color);
  return std::vector<uint8_t>(image.Raw().Data, image.Raw().Data + image.Raw().DataSize);
}

TEST(ChannelRules, SixteenBitLayoutPacksRedAndGreen) {
  const RawImageDescription d = ReaderDescriptionForDepth(1, 1, 16);
  // Five red bits at shift 11 make 0xF800, stored low byte first. Six green bits at shift 5 make
  // 0x07E0 in the next check. The last two bytes are line padding.
  EXPECT_EQ(StoreOnePixel(d, MakeColor(0xFFFF, 0, 0)), (std::vector<uint8_t>{0x00, 0xF8, 0, 0}));
  EXPECT_EQ(StoreOnePixel(d, MakeColor(0, 0xFFFF, 0)), (std::vector<uint8_t>{0xE0, 0x07, 0, 0}));
}

// Builds a 1 x 1 layout with blue, green and red packed upwards from bit 0. Lines end on a byte,
// so a buffer holds the pixel's own bytes and no more.
RawImageDescription WideLayout(uint8_t bitsPerPixel, uint8_t channelBits, RawImageByteOrder order) {
  RawImageDescription d;
  d.Format = RawImageFormat::fmtRGBA;
  d.Width = 1;
  d.Height = 1;
  d.Depth = bitsPerPixel;
  d.BitsPerPixel = bitsPerPixel;
  d.ByteOrder = order;
  d.LineEnd = RawImageLineEnd::endByte;
  d.BlueBits = d.GreenBits = d.RedBits = channelBits;
  d.BlueShift = 0;
  d.GreenShift = channelBits;
  d.RedShift = static_cast<uint8_t>(2 * channelBits);
  // Alpha is added only where a fourth channel fits: 64 bits hold four of 16, but 48 do not, and
  // 16 bits cannot hold four of 5.
  if (bitsPerPixel >= 4 * channelBits) {
    d.AlphaBits = channelBits;
    d.AlphaShift = static_cast<uint8_t>(3 * channelBits);
  }
  return d;
}

TEST(ChannelRules, ChannelsLandAtTheirPositionsInsideWidePixels) {
  // All eight bytes differ, so each one in the buffer can be traced to its channel and half.
  const Rgba16 color = MakeColor(0x1122, 0x3344, 0x5566, 0x7788);
  // 48-bit RGB with 16-bit channels, little-endian: B, G, R words.
  EXPECT_EQ(StoreOnePixel(WideLayout(48, 16, RawImageByteOrder::byteLSBFirst), color),
            (std::vector<uint8_t>{0x66, 0x55, 0x44, 0x33, 0x22, 0x11}));
  // 64-bit RGBA, big-endian: A, R, G, B words from the first byte.
  EXPECT_EQ(StoreOnePixel(WideLayout(64, 16, RawImageByteOrder::byteMSBFirst), color),
            (std::vector<uint8_t>{0x77, 0x88, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));
  // 32-bit pixel of four 8-bit channels, big-endian.
  EXPECT_EQ(StoreOnePixel(WideLayout(32, 8, RawImageByteOrder::byteMSBFirst), color), (std::vector<uint8_t>{0x77, 0x11, 0x33, 0x55}));
  // 16-bit 5-5-5 big-endian.
  EXPECT_EQ(StoreOnePixel(WideLayout(16, 5, RawImageByteOrder::byteMSBFirst), MakeColor(0xFFFF, 0, 0xFFFF)),
            (std::vector<uint8_t>{0x7C, 0x1F}));
}

TEST(ChannelRules, ReadBackWidensAndWritesKeepOtherBits) {
  for (const RawImageDescription& d :
       {WideLayout(48, 16, RawImageByteOrder::byteLSBFirst), WideLayout(64, 16, RawImageByteOrder::byteMSBFirst), WideLayout(24, 8, RawImageByteOrder::byteMSBFirst)}) {
    RasterImage image;
    image.SetDescription(d);
    const Rgba16 color = MakeColor(0xABCD, 0x1234, 0xFEDC, 0x5678);
    image.SetColor(0, 0, color);
    const Rgba16 back = image.GetColor(0, 0);
    EXPECT_EQ(back.red >> 8, 0xAB);
    EXPECT_EQ(back.green >> 8, 0x12);
    EXPECT_EQ(back.blue >> 8, 0xFE);
    // Only 16-bit channels keep the low byte; for 8-bit ones just the high byte is certain to
    // survive.
    if (d.RedBits == 16) {
      EXPECT_EQ(back.red, 0xABCD);
    }
  }
}

TEST(ChannelRules, BottomUpPixelZeroIsInTheLastMemoryLine) {
  RawImageDescription d = WithSize(Desc24BGR, 1, 3);
  d.LineOrder = RawImageLineOrder::lineBottomUp;
  const std::vector<uint8_t> bytes = StoreOnePixel(d, ColorWhite);
  // Each line is 3 bytes plus 1 of padding, so the top pixel starts at byte 8, and byte 11 stays
  // zero.
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0}));
}

TEST(ChannelRules, SubBytePixelsFollowTheBitOrder) {
  // Nine pixels of one bit need a second byte, so pixel 8 tests the step across the byte boundary.
  RawImageDescription d = QueryDescription(qfMono, 9, 1);  // RawImageBitOrder::bitHighFirst
  EXPECT_EQ(StoreOnePixel(d, ColorWhite, 0), (std::vector<uint8_t>{0x80, 0}));
  EXPECT_EQ(StoreOnePixel(d, ColorWhite, 8), (std::vector<uint8_t>{0, 0x80}));
  d.BitOrder = RawImageBitOrder::bitLowFirst;
  // Counting from the low end, pixel 1 is bit 1, which is 0x02.
  EXPECT_EQ(StoreOnePixel(d, ColorWhite, 1), (std::vector<uint8_t>{0x02, 0}));
  RawImageDescription nibble = d;
  // Nine 4-bit pixels take 36 bits, or 5 bytes, and the line padding makes that 6.
  nibble.BitsPerPixel = nibble.Depth = 4;
  nibble.RedBits = 4;
  nibble.BitOrder = RawImageBitOrder::bitHighFirst;
  // The top four bits of 0xA000 are 0xA. With the high end first, pixel 0 takes the upper half of
  // the byte and pixel 1 the lower half.
  EXPECT_EQ(StoreOnePixel(nibble, MakeColor(0xA000, 0, 0), 0), (std::vector<uint8_t>{0xA0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(StoreOnePixel(nibble, MakeColor(0xA000, 0, 0), 1), (std::vector<uint8_t>{0x0A, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace talvik
