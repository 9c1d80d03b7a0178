/*
 * Checks a pixel store that takes and returns colours of 16 bits per channel while keeping them in
 * whatever byte layout its description names. The usual path is to set a description, which fixes
 * size and layout, then write colours, and read them back through the accessors or straight from
 * the raw bytes. The description has to come first, because a store with a size but no layout
 * holds no pixels and drops writes. Other tests cover refused sizes, the mask, who frees the
 * buffers, and the palette. The debug log sink is shared by the whole program, so the test that
 * replaces it puts the previous one back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "imaging/bitmap_layouts.h"
#include "imaging/debug_log.h"
#include "imaging/exception.h"
#include "imaging/raster_image.h"
#include "imaging/size_limits.h"

namespace talvik {
namespace {

// Copies the whole buffer, including the bytes that pad each line, so comparisons made with it
// cover the padding too.
std::vector<uint8_t> Bytes(const RasterImage& image) {
  return std::vector<uint8_t>(image.Raw().Data, image.Raw().Data + image.Raw().DataSize);
}

TEST(RasterImage, EmptyStoreReadsTransparentAndIgnoresWrites) {
  RasterImage image(2, 2);
  image.SetColor(1, 1, ColorWhite);
  EXPECT_TRUE(ColorsEqual(image.GetColor(1, 1), ColorTransparent));
  EXPECT_EQ(image.Raw().Data, nullptr);
}

// At 134,000,000 lines even a table of 8-byte line starts would take about 1 GB, although there is
// no pixel to find.
TEST(RasterImage, TallEmptyStoreAllocatesNothingPerLine) {
  RasterImage image;
  image.SetSize(32, 134000000);  // no layout yet: no pixels, and no table of line starts either
  EXPECT_EQ(image.Height(), 134000000);
  EXPECT_EQ(image.Raw().Data, nullptr);
}

// Only the high byte of a channel is stored, and reading repeats it: 0x1234 is kept as 0x12 and
// comes back as 0x1212, while blue 0x00FF is lost entirely. The fourth byte pads the 3-byte line
// to 4. Alpha was written as 0 but reads as 0xFFFF, since this layout has no place for it.
TEST(RasterImage, Desc24BGRStoresHighBytesAndReadsThemRepeated) {
  RasterImage image;
  image.SetDescription(WithSize(Desc24BGR, 1, 1));
  image.SetColor(0, 0, MakeColor(0x1234, 0xABCD, 0x00FF, 0x0000));
  EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{0x00, 0xAB, 0x12, 0x00}));
  const Rgba16 back = image.GetColor(0, 0);
  EXPECT_EQ(back.red, 0x1212);
  EXPECT_EQ(back.green, 0xABAB);
  EXPECT_EQ(back.blue, 0x0000);
  EXPECT_EQ(back.alpha, 0xFFFF);
}

// 0x8000 is the smallest red with the top bit set and gives white; 0x7FFF is the largest without
// it and gives black, even with green and blue at full.
TEST(RasterImage, OneBitGrayKeepsOnlyTheTopBitOfRed) {
  RasterImage image;
  image.SetDescription(ReaderDescriptionForDepth(1, 1, 1));
  image.SetColor(0, 0, MakeColor(0x8000, 0, 0));
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 0), ColorWhite));
  image.SetColor(0, 0, MakeColor(0x7FFF, 0xFFFF, 0xFFFF));
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 0), ColorBlack));
}

// A layout with alpha is used so that fresh zero bytes read as transparent, which tells discarded
// pixels from kept ones.
TEST(RasterImage, SizeAndDescriptionChangesDiscardPixels) {
  RasterImage image;
  image.SetDescription(WithSize(Desc32BGRA, 2, 2));
  image.SetColor(0, 0, ColorWhite);
  image.SetDescription(WithSize(Desc32BGRA, 2, 2));  // identical: kept
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 0), ColorWhite));
  image.SetSize(2, 2);  // same size: discarded
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 0), ColorTransparent));
  image.SetColor(0, 0, ColorWhite);
  image.SetDescription(WithSize(Desc32BGRA, 3, 2));  // only the width differs
  EXPECT_EQ(image.Width(), 3);
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 0), ColorTransparent));
}

// Both setters must check before they change or free anything: after two refusals the old width
// and the white pixel are still there. The value 7 stands for no valid format.
TEST(RasterImage, InvalidSizeAndFormatLeaveTheStoreAsItWas) {
  RasterImage image;
  image.SetDescription(WithSize(Desc24BGR, 2, 1));
  image.SetColor(1, 0, ColorWhite);
  EXPECT_THROW(image.SetSize(-1, 1), ImageException);
  RawImageDescription bad = Desc24BGR;
  bad.Format = static_cast<RawImageFormat>(7);
  try {
    image.SetDescription(bad);
    FAIL();
  } catch (const ImageException& e) {
    EXPECT_STREQ(e.what(), "Invalid Raw Image Description Format");
  }
  EXPECT_EQ(image.Width(), 2);
  EXPECT_TRUE(ColorsEqual(image.GetColor(1, 0), ColorWhite));
}

// 40000 x 40000 x 4 is 6.4 billion bytes, far above the limit of 1 GiB, and the width of 10 shows
// that the refused size was never taken over.
TEST(RasterImage, SizeLimitRaisesBeforeAllocating) {
  RasterImage image;
  image.SetDescription(WithSize(Desc32BGRA, 10, 10));
  try {
    image.SetSize(40000, 40000);
    FAIL();
  } catch (const ImageException& e) {
    EXPECT_STREQ(e.what(), "Image too large (40000 x 40000)");
  }
  EXPECT_EQ(image.Width(), 10);
  EXPECT_THROW(image.SetDescription(WithSize(Desc24BGR, 0x7FFFFFFF, 0x7FFFFFFF)), ImageException);
  // 0x80000000 does not fit a signed 32-bit width, so it is refused even though a height of 0
  // would need no bytes.
  EXPECT_THROW(image.SetDescription(WithSize(Desc24BGR, 0x80000000u, 0)), ImageException);
  // Just under the limit the arithmetic still holds: 16384 x 16384 x 4 = 1 GiB exactly.
  EXPECT_NO_THROW(CheckRasterSize(16384, 16384, 4));
  // One line more is 65,536 bytes past the limit.
  EXPECT_THROW(CheckRasterSize(16384, 16385, 4), ImageException);
  // The full product is 2^83, which would wrap to 0 in 64 bits and pass a check made after
  // multiplying.
  EXPECT_THROW(CheckRasterSize(int64_t{1} << 40, int64_t{1} << 40, 8), ImageException);
}

// A picture held whole: 4096 x 4096 pixels from any file, beyond them 1032
// for each byte of the file, checked without forming products that overflow.
TEST(RasterImage, HeldPixelsAreBoundedByTheFilesBytes) {
  EXPECT_NO_THROW(CheckHeldPixels(4096, 4096, 0));
  // The area counts, not the sides: this is 4096 x 4096 pixels in a single column.
  EXPECT_NO_THROW(CheckHeldPixels(1, 16777216, 1));
  // 4097 x 4096 is 16,781,312 pixels. At 1032 per byte, 16,260 bytes allow 16,780,320, which is
  // too few, and 16,261 allow 16,781,352.
  EXPECT_THROW(CheckHeldPixels(4097, 4096, 16260), ImageException);
  EXPECT_NO_THROW(CheckHeldPixels(4097, 4096, 16261));
  EXPECT_NO_THROW(CheckHeldPixels(1032, 20000, 20000));
  EXPECT_THROW(CheckHeldPixels(1033, 20000, 20000), ImageException);
  // Here 2^80 pixels stand against about 2^73 allowed, and neither number fits 64 bits. The next
  // line asks for 2^40, well within the same allowance.
  EXPECT_THROW(CheckHeldPixels(int64_t{1} << 40, int64_t{1} << 40, UINT64_MAX / 2), ImageException);
  EXPECT_NO_THROW(CheckHeldPixels(int64_t{1} << 20, int64_t{1} << 20, UINT64_MAX / 2));
  try {
    // At 4 bytes per pixel this size would pass the 1 GiB check, so it is the file's 77 bytes,
    // good for 79,464 pixels, that refuse it.
    CheckHeldPixels(16383, 16383, 77);
    FAIL();
  } catch (const ImageException& e) {
    EXPECT_STREQ(e.what(), "Image too large for its file (16383 x 16383 from 77 bytes)");
  }
}

// Layouts served by byte accessors, each with a twin served by the channel
// routines (bottom-up lines are never direct). Their high bytes must agree.
TEST(RasterImage, DirectAndGenericAccessorsAgreeOnHighBytes) {
  // Alpha takes the lowest byte and the colours move up by one byte each.
  RawImageDescription alphaFirst = WithSize(Desc32BGRA, 3, 2);
  alphaFirst.AlphaShift = 0;
  alphaFirst.BlueShift = 8;
  alphaFirst.GreenShift = 16;
  alphaFirst.RedShift = 24;
  RawImageDescription padded = WithSize(Desc24BGR, 3, 2);
  padded.BitsPerPixel = 32;
  RawImageDescription msb = WithSize(Desc24BGR, 3, 2);
  msb.ByteOrder = RawImageByteOrder::byteMSBFirst;
  const RawImageDescription layouts[] = {WithSize(Desc24BGR, 3, 2), WithSize(Desc32BGRA, 3, 2), alphaFirst, padded,
                                         msb, DeviceDescription(3, 2)};
  for (const RawImageDescription& direct : layouts) {
    RawImageDescription generic = direct;
    generic.LineOrder = RawImageLineOrder::lineBottomUp;
    RasterImage a, b;
    a.SetDescription(direct);
    b.SetDescription(generic);
    // Without these two checks the comparison could run the same accessors twice and prove
    // nothing.
    ASSERT_NE(a.DirectLayout(), nullptr);
    ASSERT_EQ(b.DirectLayout(), nullptr);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) {
        // The low bytes differ from the high ones, so a mix-up of the two shows. Pixel (1, 0) gets
        // red 0x3381, green 0x80FF, blue 0xE01E after the cast drops the carry, and alpha 0x7F80.
        const Rgba16 c = MakeColor(static_cast<uint16_t>(0x1180 + x * 0x2201), static_cast<uint16_t>(0x80FF - y),
                                   static_cast<uint16_t>(0xF00F * (x + 1)), static_cast<uint16_t>(0x7F7F + x));
        a.SetColor(x, y, c);
        b.SetColor(x, y, c);
        const Rgba16 ca = a.GetColor(x, y), cb = b.GetColor(x, y);
        EXPECT_EQ(ca.red >> 8, cb.red >> 8);
        EXPECT_EQ(ca.green >> 8, cb.green >> 8);
        EXPECT_EQ(ca.blue >> 8, cb.blue >> 8);
        EXPECT_EQ(ca.alpha >> 8, cb.alpha >> 8);
        EXPECT_EQ(ca.red & 0xFF, ca.red >> 8);  // direct widening repeats the byte
      }
    // The same bytes, lines in the opposite order.
    const size_t line = a.Raw().DataSize / 2;
    // With two lines, half the data is one line, so the first line of the top-down store must
    // equal the last of its bottom-up twin.
    EXPECT_EQ(std::memcmp(a.Raw().Data, b.Raw().Data + line, line), 0);
  }
}

// The byte is given a value of its own first, because a write that cleared or filled it would
// otherwise be hard to tell from one that left it.
TEST(RasterImage, TwentyFourInThirtyTwoLeavesTheUnusedByteAlone) {
  RawImageDescription padded = WithSize(Desc24BGR, 1, 1);
  padded.BitsPerPixel = 32;
  RasterImage image;
  image.SetDescription(padded);
  image.Raw().Data[3] = 0x5A;
  image.SetColor(0, 0, ColorWhite);
  EXPECT_EQ(Bytes(image), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0x5A}));
}

// Writes the same colours pixel by pixel and row by row, then compares the whole buffers. The
// one-bit layout matters most, as its five pixels share a byte and a row writer must not disturb
// its neighbours' bits.
TEST(RasterImage, RowPathEqualsPixelPathInEveryLayout) {
  RawImageDescription bottomUp = WithSize(Desc32BGRA, 5, 3);
  bottomUp.LineOrder = RawImageLineOrder::lineBottomUp;
  const RawImageDescription layouts[] = {WithSize(Desc24BGR, 5, 3), WithSize(Desc32BGRA, 5, 3), bottomUp,
                                         ReaderDescriptionForDepth(5, 3, 16), ReaderDescriptionForDepth(5, 3, 1)};
  for (const RawImageDescription& layout : layouts) {
    RasterImage byPixel, byRow;
    byPixel.SetDescription(layout);
    byRow.SetDescription(layout);
    std::vector<Rgba16> row(5);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 5; ++x) {
        // Every product stays within 16 bits, the largest being 4 x 16000 = 64000, so the casts
        // lose nothing.
        row[x] = MakeColor(static_cast<uint16_t>(x * 13000), static_cast<uint16_t>(y * 20000 + x),
                           static_cast<uint16_t>(0xFFFF - x * 999), static_cast<uint16_t>(x * 16000));
        byPixel.SetColor(x, y, row[x]);
      }
      byRow.SetRow(y, row.data());
    }
    EXPECT_EQ(Bytes(byPixel), Bytes(byRow));
    std::vector<Rgba16> back(5);
    byRow.GetRow(2, back.data());
    for (int x = 0; x < 5; ++x) EXPECT_TRUE(ColorsEqual(back[x], byPixel.GetColor(x, 2)));
  }
}

// A width of 17 puts x = 16 beyond the first sixteen mask bits, so a bit position that is not
// carried into the next byte shows up.
TEST(RasterImage, MaskBitsAndHasMask) {
  RasterImage image;
  image.SetDescription(WithSize(Desc24BGRMasked, 17, 2));
  EXPECT_FALSE(image.HasMask());
  image.SetMasked(16, 1, true);
  EXPECT_TRUE(image.Masked(16, 1));
  EXPECT_FALSE(image.Masked(15, 1));
  EXPECT_TRUE(image.HasMask());
  image.SetMasked(16, 1, false);
  EXPECT_FALSE(image.Masked(16, 1));
  EXPECT_TRUE(image.HasMask());  // never reset by a write of false

  // With no mask in the layout, setting a bit still raises the flag, but there is nowhere to keep
  // it, so the pixel reads as unmasked.
  RasterImage plain;
  plain.SetDescription(WithSize(Desc24BGR, 2, 2));
  plain.SetMasked(0, 0, true);
  EXPECT_TRUE(plain.HasMask());
  EXPECT_FALSE(plain.Masked(0, 0));
  EXPECT_EQ(plain.Raw().Mask, nullptr);
}

TEST(RasterImage, RawImageOwnershipTransfer) {
  RawImage taken;
  {
    RasterImage image;
    image.SetDescription(WithSize(Desc24BGR, 2, 2));
    image.SetColor(1, 1, ColorWhite);
    // Passing true hands the buffers to the caller. The inner scope then destroys the store, which
    // must leave them alone.
    image.GetRawImage(taken, true);
    EXPECT_FALSE(image.DataOwner());
  }
  ASSERT_NE(taken.Data, nullptr);  // the store did not free it
  RasterImage borrower;
  borrower.SetRawImage(taken, false);
  EXPECT_EQ(borrower.Width(), 2);
  EXPECT_TRUE(ColorsEqual(borrower.GetColor(1, 1), ColorWhite));
  borrower.SetColor(0, 0, ColorWhite);
  // The third byte is the red of pixel (0, 0), since the bytes run blue, green, red.
  EXPECT_EQ(taken.Data[2], 0xFF);  // writes reach the borrowed bytes
  // The borrower lets go of the bytes before they are freed, so it never points at released
  // memory, and the test, as their owner, frees them once.
  borrower.SetRawImage(RawImage{}, true);
  FreeRawImage(taken);

  // Four lines of 12 bytes need 48, so a buffer said to hold 1 must be refused before anything is
  // read from it.
  RawImage tooSmall;
  tooSmall.Description = WithSize(Desc24BGR, 4, 4);
  uint8_t byte = 0;
  tooSmall.Data = &byte;
  tooSmall.DataSize = 1;
  EXPECT_THROW(borrower.SetRawImage(tooSmall, false), ImageException);
}

// The store's own buffers handed back with another layout: whether it keeps
// owning them or only borrows them now, it must not free what it adopts.
TEST(RasterImage, SetRawImageKeepsItsOwnBuffersUnderANewLayout) {
  for (bool owner : {true, false}) {
    SCOPED_TRACE(owner ? "owner" : "borrower");
    RasterImage image;
    image.SetDescription(WithSize(Desc32BGRAMasked, 3, 2));
    image.SetColor(2, 1, MakeColor(0x1200, 0x3400, 0x5600, 0x7800));
    image.SetMasked(2, 1, true);
    RawImage raw;
    image.GetRawImage(raw);
    // The pixels stay 32 bits wide, so the same bytes remain valid under the new layout; only the
    // alpha byte stops counting, and the 0x7800 written there no longer shows.
    raw.Description.Depth = 24;
    raw.Description.AlphaBits = 0;
    image.SetRawImage(raw, owner);
    EXPECT_EQ(image.Raw().Data, raw.Data);
    EXPECT_TRUE(ColorsEqual(image.GetColor(2, 1), MakeColor(0x1212, 0x3434, 0x5656)));
    EXPECT_TRUE(image.Masked(2, 1));
    image.SetColor(0, 0, ColorWhite);
    EXPECT_EQ(raw.Data[0], 0xFF);
    // As owner the store frees the buffers itself, and freeing them here as well would do so
    // twice. As borrower it does not, so the test has to.
    if (!owner) FreeRawImage(raw);
  }
}

TEST(RasterImage, FillPixelsCopiesTheFirstPixel) {
  RasterImage image;
  image.SetDescription(WithSize(Desc32BGRA, 3, 2));
  image.FillPixels(MakeColor(0x1100, 0x2200, 0x3300, 0x4400));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.GetColor(x, y).green, 0x2222);
  // Three pixels of 3 bytes leave 3 bytes of padding on each line, so the last pixel comes out
  // white only if the second line starts at its proper place.
  image.SetDescription(WithSize(Desc24BGR, 3, 2));
  image.FillPixels(ColorWhite);
  EXPECT_TRUE(ColorsEqual(image.GetColor(2, 1), ColorWhite));
}

// A layout before the call and the values its description must show afterwards.
struct AlphaCase {
  RawImageDescription before;
  uint8_t depth, alphaBits, alphaShift, bitsPerPixel, maskBits;
};

TEST(RasterImage, AddAlphaChannelUsesTheSpareByteOrReplacesTheLayout) {
  RawImageDescription spareHigh = WithSize(Desc24BGRMasked, 2, 2);
  spareHigh.BitsPerPixel = 32;
  RawImageDescription spareLow = spareHigh;
  spareLow.BlueShift = 8;
  spareLow.GreenShift = 16;
  spareLow.RedShift = 24;
  // The free byte now lies in the middle, at bits 16 to 23, so neither end has room for alpha and
  // the layout must be replaced.
  RawImageDescription spread = spareHigh;
  spread.RedShift = 24;  // colour in both the lowest and the highest byte
  const AlphaCase cases[] = {
      {spareHigh, 32, 8, 24, 32, 1},
      {spareLow, 32, 8, 0, 32, 1},
      {spread, 32, 8, 24, 32, 1},
      {WithSize(Desc24BGRMasked, 2, 2), 32, 8, 24, 32, 1},
      {ReaderDescriptionForDepth(2, 2, 16), 32, 8, 24, 32, 1},
  };
  for (const AlphaCase& c : cases) {
    RasterImage image;
    image.SetDescription(c.before);
    AddAlphaChannel(image);
    const RawImageDescription& d = image.DataDescription();
    EXPECT_EQ(d.Depth, c.depth);
    EXPECT_EQ(d.AlphaBits, c.alphaBits);
    EXPECT_EQ(d.AlphaShift, c.alphaShift);
    EXPECT_EQ(d.BitsPerPixel, c.bitsPerPixel);
    EXPECT_EQ(d.MaskBitsPerPixel, c.maskBits);
  }
  // The table expects the same values for this layout as for the one with a spare high byte, so
  // only the red shift, moved from 24 back to 16, proves the replacement.
  RasterImage spreadImage;
  spreadImage.SetDescription(spread);
  AddAlphaChannel(spreadImage);
  EXPECT_EQ(spreadImage.DataDescription().RedShift, 16);  // replaced by the standard layout
}

TEST(RasterImage, UnsupportedLayoutsWarnOnTheDebugLog) {
  std::vector<std::string> lines;
  DebugLogSink previous = SetDebugLogSink([&](const std::string& line) { lines.push_back(line); });
  RasterImage image;
  RawImageDescription odd = WithSize(Desc24BGR, 2, 2);
  odd.BitsPerPixel = 12;
  image.SetDescription(odd);
  image.SetColor(0, 0, ColorWhite);
  EXPECT_EQ(image.GetColor(0, 0).red, 0);
  RawImageDescription palette = WithSize(Desc24BGR, 2, 2);
  palette.PaletteColorCount = 16;
  image.SetDescription(palette);
  EXPECT_TRUE(ColorsEqual(image.GetColor(0, 0), ColorTransparent));
  // The sink refers to the local list of lines, so it is taken out before the ASSERT below, which
  // can leave the test early.
  SetDebugLogSink(previous);
  // Two lines for two layouts, although pixels are also written and read: the warning comes with
  // the layout, not with each access.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "WARNING: TRasterImage.ChooseRawBitsProc Unsupported BitsPerPixel=12");
  EXPECT_EQ(lines[1], "WARNING: TRasterImage.ChooseGetSetColorFunctions Palette is unsupported");
}

// Writing index 0 stores the palette's colour, here white, in the pixel. Reading an index looks
// the pixel's colour up, and the untouched black one is not in the palette yet, so it is added as
// entry 1.
TEST(RasterImage, IndexesGoThroughThePaletteInPaletteMode) {
  RasterImage image;
  image.SetDescription(WithSize(Desc24BGR, 2, 1));
  image.SetPaletteMode(true);
  image.GetPalette()->Add(ColorWhite);
  image.SetIndex(1, 0, 0);
  EXPECT_TRUE(ColorsEqual(image.GetColor(1, 0), ColorWhite));
  EXPECT_EQ(image.GetIndex(0, 0), 1);  // black is appended
  EXPECT_THROW(image.SetIndex(0, 0, -1), ImageException);
}

// The copy starts with neither size nor layout, so it has to take both from the source before the
// bytes can match.
TEST(RasterImage, AssignCopiesLayoutAndPixels) {
  RasterImage source;
  source.SetDescription(ReaderDescriptionForDepth(3, 2, 16));
  source.SetColor(2, 1, ColorWhite);
  RasterImage copy;
  copy.Assign(source);
  EXPECT_TRUE(copy.DataDescription() == source.DataDescription());
  EXPECT_EQ(Bytes(copy), Bytes(source));
}

}  // namespace
}  // namespace talvik
