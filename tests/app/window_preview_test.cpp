// This file is UTF-8.
#include <QTest>
#include <filesystem>

#include "app/qt/raster_qimage.h"
#include "platform/graphic.h"
#include "platform/stretch_draw.h"
#include <QProgressBar>

#include "platform/file_names.h"
#include "road/file_type.h"
#include "tests/app/window_fixture.h"
#include "tests/support/image_files.h"
#include "tests/support/png_file_builder.h"

namespace talvik::testing {
namespace {

int RowOf(QtWindow& window, const QString& entry) {
  return window.ListBox1->row(window.ListBox1->findItems(entry, Qt::MatchExactly).at(0));
}

// Expects the view to show, in the rectangle it draws, the picture's pixels
// picked by centre sampling, as the canvas stretch picks them.
void ExpectShownByCentreSampling(ImageView& view) {
  const QImage shown = view.grab().toImage();
  RasterImage& raster = view.GetPreview().GetPicture().GetGraphic()->Raster();
  const QRect drawn = view.DrawnRect();
  const auto columns = SampleIndexes(static_cast<uint32_t>(raster.Width()), static_cast<uint32_t>(drawn.width()));
  const auto rows = SampleIndexes(static_cast<uint32_t>(raster.Height()), static_cast<uint32_t>(drawn.height()));
  int wrong = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const Rgba16 c = raster.GetColor(static_cast<int>(columns.at(static_cast<size_t>(x))),
                                       static_cast<int>(rows.at(static_cast<size_t>(y))));
      wrong += shown.pixel(x, y) != qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
    }
  EXPECT_EQ(wrong, 0) << "of " << drawn.width() * drawn.height() << " pixels";
}

// The list's click reaches the core, and the view draws its preview.
TEST_F(WindowTest, PreviewScalesToTheAreaFromTheTopLeft) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "wide.png", FileType::Png, 100, 50, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "TALL.PNG", FileType::Png, 1000, 2000, PixelFormat::pf24bit);
  ChooseFolder(folder);
  for (const char* name : {"/wide.png", "/TALL.PNG"}) {
    Select(RowOf(*window, name));
    emit window->ListBox1->Click();
    const bool wide = std::string(name) == "/wide.png";
    EXPECT_EQ(window->Image1->DrawnRect(), wide ? QRect(0, 0, 384, 192) : QRect(0, 0, 135, 271));
    ExpectShownByCentreSampling(*window->Image1);
  }
  EXPECT_TRUE(dialogs.errors.empty());
}

// A grey PNG of 70,000,000 x 1 pixels (a small file) is wider than any
// window image can be. Two bits a pixel keep its row small enough to load;
// every pixel is level 2 of 3 (bits 10), grey 170. The view shows it sampled
// at the area's size.
TEST_F(WindowTest, PreviewOfAVeryWidePictureNeverMakesAnImageOfItsSize) {
  constexpr uint32_t kWidth = 70'000'000, kPixelsPerByte = 4;
  constexpr uint8_t kLevelTwoBytes = 0xAA, kGrey = 170, kGreyType = 0, kBitDepth = 2, kNoFilter = 0;
  const Bytes rows = Concat({{kNoFilter}, Bytes(kWidth / kPixelsPerByte, kLevelTwoBytes)});
  const Bytes file = PngFile(Ihdr(kWidth, 1, kBitDepth, kGreyType), {Chunk("IDAT", Zlib(rows))});
  TempFolder folder;
  folder.Write("wide.png", std::string(file.begin(), file.end()));
  ChooseFolder(folder);
  Select(0);
  emit window->ListBox1->Click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0];
  Preview& preview = window->Image1->GetPreview();
  EXPECT_EQ(preview.GetPicture().Width(), static_cast<int>(kWidth));
  EXPECT_TRUE(window->Image1->DrawnRect().isEmpty());  // 1 x 384 / 70,000,000 rows high
  window->Image1->grab();
  preview.stretch = false;  // at its own size: the part that fits is shown
  window->Image1->PictureChanged();
  const QImage shown = window->Image1->grab().toImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(kGrey, kGrey, kGrey));
  EXPECT_EQ(shown.pixel(383, 0), qRgb(kGrey, kGrey, kGrey));
}

// An image that cannot be made (wider than a window image may be) comes
// back null and nothing is written through it.
TEST(SampledImage, AnImageThatCannotBeMadeIsNull) {
  Graphic picture(BuiltFormat("PNG"));
  picture.SetSize(1, 1);
  picture.SetPixelFormat(PixelFormat::pf24bit);
  const QSize tooWide(70'000'000, 1);
  EXPECT_TRUE(SampledImage(picture.Raster(), tooWide, tooWide).isNull());
  EXPECT_EQ(SampledImage(picture.Raster(), tooWide, QSize(384, 1)).size(), QSize(384, 1));
}

TEST_F(WindowTest, KeyboardSelectionShowsThePreviewToo) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "b.png", FileType::Png, 8, 2, PixelFormat::pf24bit);
  ChooseFolder(folder);
  window->show();
  window->ListBox1->setFocus();
  QTest::keyClick(window->ListBox1, Qt::Key_Down);
  EXPECT_GE(window->ListBox1->ItemIndex(), 0);
  EXPECT_FALSE(window->Image1->GetPreview().Empty());
}

// The type group, the save button and the error dialog reach and leave the
// core through the controls: the list and the preview are emptied, a result
// is written, a broken file is reported.
TEST_F(WindowTest, ControlsRunTheirHandlers) {
  TempFolder folder;
  WriteImageFile(folder.Path() / PathFromUtf8("kép.png"), FileType::Png, 4, 4, PixelFormat::pf24bit);
  folder.Write("rossz.png", "nope");
  ChooseFolder(folder);
  ASSERT_EQ(window->ListBox1->count(), 2);
  Select(RowOf(*window, QString::fromUtf8("/kép.png")));
  emit window->ListBox1->Click();
  window->Button2->click();
  EXPECT_TRUE(std::filesystem::exists(output.Path() / PathFromUtf8("kép.png")));
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_TRUE(window->findChildren<QProgressBar*>().isEmpty());

  Select(RowOf(*window, "/rossz.png"));
  emit window->ListBox1->Click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(window->Image1->GetPreview().Empty());

  ChooseFolder(folder);
  Select(0);
  emit window->ListBox1->Click();
  window->RadioGroup1->SetItemIndex(0);
  EXPECT_EQ(window->ListBox1->count(), 0);
  EXPECT_TRUE(window->Image1->GetPreview().Empty());
  EXPECT_TRUE(window->Image1->DrawnRect().isEmpty());
}

}  // namespace
}  // namespace talvik::testing
