// The layouts the bitmap pixel formats choose, and the pixel format read back
// from a layout.
#include <gtest/gtest.h>

#include "platform/pixel_format.h"

namespace talvik {
namespace {

TEST(PlatformDescriptions, PixelFormatsAndTheirLayouts) {
  const RawImageDescription device = DeviceDescription();
  EXPECT_EQ(device.Depth, 32);
  EXPECT_EQ(device.AlphaBits, 8);
  EXPECT_EQ(device.MaskBitOrder, RawImageBitOrder::bitHighFirst);
  EXPECT_EQ(PixelFormatFromDescription(device), PixelFormat::pf32bit);

  const RawImageDescription p24 = DescriptionForPixelFormat(PixelFormat::pf24bit, 4, 2);
  EXPECT_EQ(p24.Depth, 24);
  EXPECT_EQ(p24.AlphaBits, 0);
  // The device format gives the 24-bit layout although the device description above is 32 deep, so
  // the two are not interchangeable.
  EXPECT_EQ(DescriptionForPixelFormat(PixelFormat::pfDevice, 4, 2), p24);
  EXPECT_EQ(DescriptionForPixelFormat(PixelFormat::pf16bit, 4, 2), p24);
  EXPECT_EQ(DescriptionForPixelFormat(PixelFormat::pf8bit, 4, 2).Format, RawImageFormat::fmtGray);
  EXPECT_EQ(DescriptionForPixelFormat(PixelFormat::pf8bit, 4, 2).Depth, 8);
  EXPECT_EQ(DescriptionForPixelFormat(PixelFormat::pf1bit, 4, 2).LineEnd, RawImageLineEnd::endWord);
  // Alpha sits in the top byte of the 32-bit pixel.
  EXPECT_EQ(DescriptionForPixelFormat(PixelFormat::pf32bit, 4, 2).AlphaShift, 24);

  // Without alpha the pixel still has a depth of 32; only the alpha bits drop to zero.
  EXPECT_EQ(BitmapDescription(2, 2, 32, false).AlphaBits, 0);
  EXPECT_EQ(BitmapDescription(2, 2, 32, false).Depth, 32);
  EXPECT_EQ(BitmapDescription(2, 2, 32, true).AlphaBits, 8);
  // Sixteen bits per pixel give a depth of 15, even when alpha is asked for.
  EXPECT_EQ(BitmapDescription(2, 2, 16, true).Depth, 15);

  // A default description, with no layout chosen, reads back as the device format.
  RawImageDescription none;
  EXPECT_EQ(PixelFormatFromDescription(none), PixelFormat::pfDevice);
  const struct {
    uint8_t depth;
    PixelFormat format;
  } back[] = {{1, PixelFormat::pf1bit}, {4, PixelFormat::pf4bit}, {8, PixelFormat::pf8bit}, {15, PixelFormat::pf15bit}, {16, PixelFormat::pf16bit}, {24, PixelFormat::pf24bit}, {32, PixelFormat::pf32bit},
              {48, PixelFormat::pfCustom}};
  for (const auto& b : back) {
    // Everything but the depth stays as in the 24-bit layout, so the answer follows from the depth
    // alone. A depth with no format of its own, such as 48, gives pfCustom.
    RawImageDescription d = Desc24BGR;
    d.Depth = b.depth;
    EXPECT_EQ(PixelFormatFromDescription(d), b.format) << int(b.depth);
  }
}

}  // namespace
}  // namespace talvik
