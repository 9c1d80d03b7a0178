/*
 * Checks the picture classes from the choice of a format to the pixels behind it. A file's
 * extension selects the graphic class, whose reader then has to accept the content; when either
 * step fails, the picture loaded before must stay. Other tests follow a picture through its
 * conversion to a bitmap, and a bitmap through changes of its pixel format. Errors are compared by
 * their exact message. As the JPEG codec is optional, the tests that depend on it look it up and
 * then skip or expect a refusal.
 */
#include <gtest/gtest.h>

#include "codecs/format_registry.h"
#include "road/file_type.h"
#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/bitmap.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Returns a text of its own when nothing is thrown, so a missing error fails the comparison
// instead of looking like an empty message.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(Picture, ClassByExtensionWithoutRegardToCase) {
  const struct {
    const char* extension;
    const char* formatName;
  } cases[] = {{"bmp", "BMP"}, {"BMP", "BMP"}, {"png", "PNG"}, {"PnG", "PNG"},
               {"jpg", "JPEG"}, {"JPEG", "JPEG"}, {"jpe", "JPEG"}, {"jfif", "JPEG"}};
  for (const auto& c : cases) {
    // A format left out of the build is refused with the same words as an extension nobody knows,
    // so the table holds for builds with and without the codec.
    if (FormatNamed(c.formatName) == nullptr) {
      EXPECT_EQ(MessageOf([&] { CreateGraphicForExtension(c.extension); }), "Unknown picture extension") << c.extension;
      continue;
    }
    const auto graphic = CreateGraphicForExtension(c.extension);
    EXPECT_EQ(graphic->Format().name, c.formatName) << c.extension;
    // Only the BMP class is a bitmap already; for the others AsBitmap gives null.
    EXPECT_EQ(graphic->AsBitmap() != nullptr, std::string(c.formatName) == "BMP") << c.extension;
  }
  for (const char* unknown : {"gif", "", "pngx", "jp"})
    EXPECT_EQ(MessageOf([&] { CreateGraphicForExtension(unknown); }), "Unknown picture extension") << unknown;
  // The extension comes without its dot and in the letter case of the path. The dot in the folder
  // "/a.b" must not be taken for the start of one.
  EXPECT_EQ(ExtensionOfPath("/a.b/c.PNG"), "PNG");
  EXPECT_EQ(ExtensionOfPath("/a.b/c"), "");
}

TEST(Picture, LoadFailuresKeepTheOldPicture) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "good.png", FileType::Png, 5, 3, PixelFormat::pf24bit);
  // Begins like a PNG but breaks off, so the extension picks a reader and that reader does the
  // refusing.
  folder.Write("bad.png", "\x89PNG broken");
  folder.Write("actually-png.bmp", ReadFileBytes(folder.Path() / "good.png"));
  Picture picture;
  picture.LoadFromFile(Utf8FromPath(folder.Path() / "good.png"));
  // Asserted first, because the checks at the end prove nothing unless the good picture was
  // loaded.
  ASSERT_EQ(picture.Width(), 5);
  const std::string missing = Utf8FromPath(folder.Path() / "nincs.png");
  EXPECT_EQ(MessageOf([&] { picture.LoadFromFile(missing); }), "Unable to open file \"" + missing + "\"");
  EXPECT_EQ(MessageOf([&] { picture.LoadFromFile(Utf8FromPath(folder.Path() / "bad.png")); }), "Wrong image format");
  EXPECT_EQ(MessageOf([&] { picture.LoadFromFile(Utf8FromPath(folder.Path() / "actually-png.bmp")); }),
            "Wrong image format");  // the name decides: the BMP reader refuses it
  // No such file was written, yet the message is about the extension: it is judged before the file
  // is opened.
  EXPECT_EQ(MessageOf([&] { picture.LoadFromFile(Utf8FromPath(folder.Path() / "x.gif")); }),
            "Unknown picture extension");
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(picture.GetGraphic()->Format().name, "PNG");
}

TEST(Picture, BitmapViewKeepsTheRasterAndTransparency) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "ékezetes kép.png", FileType::Png, 4, 2, PixelFormat::pf24bit);
  Picture picture;
  // Set before loading, so the setting has to survive both the load and the later conversion to a
  // bitmap.
  picture.SetTransparent(true);
  picture.LoadFromFile(Utf8FromPath(folder.Path() / "ékezetes kép.png"));
  // The description and the colour are taken as copies before GetBitmap, which replaces the PNG
  // graphic they come from.
  const RawImageDescription before = picture.GetGraphic()->Description();
  const Rgba16 color = picture.GetGraphic()->Raster().GetColor(3, 1);
  Bitmap& bitmap = picture.GetBitmap();
  EXPECT_TRUE(bitmap.Transparent);
  EXPECT_TRUE(bitmap.Description() == before);
  EXPECT_TRUE(ColorsEqual(bitmap.Raster().GetColor(3, 1), color));
  // The same address shows that a second call returns the bitmap made by the first and does not
  // convert again.
  EXPECT_EQ(&picture.GetBitmap(), &bitmap);  // already a bitmap
}

TEST(Picture, ReaderWithoutMaskedPixelsLeavesNoMask) {
  if (FormatNamed("JPEG") == nullptr) GTEST_SKIP() << "built without the JPEG codec";
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.jpg", FileType::Jpeg, 4, 4, PixelFormat::pf24bit);
  Picture picture;
  picture.LoadFromFile(Utf8FromPath(folder.Path() / "a.jpg"));
  EXPECT_EQ(picture.GetGraphic()->Description().MaskBitsPerPixel, 0);
  EXPECT_EQ(picture.GetGraphic()->GetPixelFormat(), PixelFormat::pf32bit);  // the screen's layout
}

// Without the JPEG codec a JPEG file, and a JPEG result, are refused with the
// message of an unknown extension, and the old picture stays.
TEST(Picture, JpegWithoutItsCodecIsAnUnknownExtension) {
  if (FormatNamed("JPEG") != nullptr) GTEST_SKIP() << "built with the JPEG codec";
  TempFolder folder;
  // A ready-made JPEG, since this build cannot write one. Its name has a capital extension, so the
  // refusal is tried without regard to case as well.
  const fs::path jpeg = folder.Write("fénykép.JPG", ReadFileBytes(fs::path(TALVIK_FUZZ_SEEDS_DIR) / "jpeg" / "colour.jpg"));
  WriteImageFile(folder.Path() / "good.png", FileType::Png, 5, 3, PixelFormat::pf24bit);
  Picture picture;
  picture.LoadFromFile(Utf8FromPath(folder.Path() / "good.png"));
  EXPECT_EQ(MessageOf([&] { picture.LoadFromFile(Utf8FromPath(jpeg)); }), "Unknown picture extension");
  EXPECT_EQ(picture.Width(), 5);
  EXPECT_EQ(MessageOf([&] { CreateGraphicForType(FileType::Jpeg); }), "Unknown picture extension");
}

TEST(Graphic, PixelFormatChoosesTheZeroFilledLayout) {
  // The layouts are fewer than the formats: 4 bits are stored as 8 bits of grey, and 15 bits, 16
  // bits and the device format as 24 bits of colour.
  const struct {
    PixelFormat format;
    uint8_t depth;
    RawImageFormat kind;
  } cases[] = {{PixelFormat::pf1bit, 1, RawImageFormat::fmtGray}, {PixelFormat::pf4bit, 8, RawImageFormat::fmtGray}, {PixelFormat::pf8bit, 8, RawImageFormat::fmtGray}, {PixelFormat::pf15bit, 24, RawImageFormat::fmtRGBA},
               {PixelFormat::pf16bit, 24, RawImageFormat::fmtRGBA}, {PixelFormat::pf24bit, 24, RawImageFormat::fmtRGBA}, {PixelFormat::pf32bit, 32, RawImageFormat::fmtRGBA}, {PixelFormat::pfDevice, 24, RawImageFormat::fmtRGBA}};
  for (const auto& c : cases) {
    Bitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.SetPixelFormat(c.format);
    // Setting the size and the format makes no pixels; the raster comes into being on the first
    // call of Raster below.
    EXPECT_FALSE(bitmap.HasPixels());
    RasterImage& raster = bitmap.Raster();
    EXPECT_EQ(raster.DataDescription().Depth, c.depth);
    EXPECT_EQ(raster.DataDescription().Format, c.kind);
    for (size_t i = 0; i < raster.Raw().DataSize; ++i) ASSERT_EQ(raster.Raw().Data[i], 0);
    // With the raster in place the format is derived from its layout, so it need not be the one
    // that was set: pf4bit leads to a depth of 8.
    EXPECT_EQ(bitmap.GetPixelFormat(), PixelFormatFromDescription(raster.DataDescription()));
  }
}

TEST(Graphic, ConvertingThePixelFormatKeepsTheColours) {
  Bitmap bitmap;
  bitmap.SetSize(2, 1);
  bitmap.SetPixelFormat(PixelFormat::pf32bit);
  // Each sample is cut to 8 bits when stored, and widened by repeating the byte when read: green
  // 0x3400 is kept as 0x34 and comes back as 0x3434. The value expected after the conversion is
  // therefore not the one set here.
  bitmap.Raster().SetColor(1, 0, MakeColor(0x1200, 0x3400, 0x5600));
  bitmap.SetPixelFormat(PixelFormat::pf24bit);
  EXPECT_EQ(bitmap.Description().Depth, 24);
  EXPECT_EQ(bitmap.Raster().GetColor(1, 0).green, 0x3434);
}

TEST(Graphic, SavingAPictureWithoutPixelsFails) {
  // Has a format but was given neither size nor pixels, so the refusal must come before anything
  // is encoded.
  Graphic empty(BuiltFormat("PNG"));
  MemoryStream stream;
  EXPECT_EQ(MessageOf([&] { empty.SaveToStream(stream); }), "No image to write");
  Bitmap zero;
  // One side of zero is enough to leave no pixels, though the height and the format are set.
  zero.SetSize(0, 5);
  zero.SetPixelFormat(PixelFormat::pf24bit);
  EXPECT_EQ(MessageOf([&] { zero.SaveToStream(stream); }), "No image to write");
}

}  // namespace
}  // namespace talvik::testing
