/*
 * Drives the window's form through choosing a folder, selecting a list entry, changing the file
 * type and drawing the preview, then checks the list, the global SelectedFolder, the picture held
 * and the pixels painted. Tests fill a TempFolder first and then call ChooseFolder, because the
 * list is a snapshot taken at that call. Where a failed load has to reach the recorded dialogs,
 * the tests emit the list's Click signal instead of calling ListBox1Click directly.
 */
#include <QTest>
#include <filesystem>

#include "app/raster_qimage.h"
#include "platform/graphic.h"
#include "platform/stretch_draw.h"
#include "road/file_type.h"
#include "tests/app/window_fixture.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

// Sorting makes the checks independent of the list's own order. The order is case-sensitive, so
// expected lists must put "/.rejtett.png" before "/B.PNG" and that before "/a.png".
QStringList Entries(Form1& form) {
  QStringList entries;
  for (int i = 0; i < form.ListBox1->count(); ++i) entries << form.ListBox1->item(i)->text();
  entries.sort();
  return entries;
}

TEST_F(WindowTest, SearchListsTheFilesOfTheChosenTypeInTheFolderOnly) {
  TempFolder folder;
  // The contents are no pictures, which is enough because a search goes by name; nothing here is
  // selected or loaded.
  for (const char* name : {"a.png", "B.PNG", "c.PnG", "d.jpg", ".rejtett.png"}) folder.Write(name, "x");
  // A folder whose own name ends in .png: neither it nor the file inside it may be listed.
  folder.Write("e.png/f.png", "x");
  ChooseFolder(folder);
  EXPECT_EQ(SelectedFolder, QString::fromStdString(folder.Text()));
  EXPECT_EQ(Entries(*form), (QStringList{"/.rejtett.png", "/B.PNG", "/a.png", "/c.PnG"}));

  form->RadioGroup1->SetItemIndex(1);  // a type change empties the list
  EXPECT_EQ(form->ListBox1->count(), 0);
  form->Button1->click();  // the dialog is cancelled: nothing changes
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_EQ(SelectedFolder, QString::fromStdString(folder.Text()));
  ChooseFolder(folder);
  EXPECT_EQ(Entries(*form), QStringList{"/d.jpg"});

  // A folder without matches still becomes the selected one, unlike a cancelled dialog.
  TempFolder empty;
  ChooseFolder(empty);
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_EQ(SelectedFolder, QString::fromStdString(empty.Text()));
}

TEST_F(WindowTest, CancelAfterASearchKeepsListPreviewAndFolder) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "kép.png", FileType::Png, 10, 10, PixelFormat::pf24bit);
  ChooseFolder(folder);
  Select(0);
  form->ListBox1Click();
  // Without a picture at this point, the check after the cancel would prove nothing.
  ASSERT_FALSE(form->Image1->GetPicture().Empty());
  form->Button1->click();
  EXPECT_EQ(form->ListBox1->count(), 1);
  EXPECT_FALSE(form->Image1->GetPicture().Empty());
  EXPECT_EQ(SelectedFolder, QString::fromStdString(folder.Text()));
}

// Expects the view to show, in the rectangle it draws, the picture's pixels
// picked by centre sampling, as the canvas stretch picks them.
void ExpectShownByCentreSampling(ImageView& view) {
  // Pixels are compared from (0, 0) of the grab, so the drawn rectangle must start at the view's
  // top left corner. The view must also hold a picture.
  const QImage shown = view.grab().toImage();
  RasterImage& raster = view.GetPicture().GetGraphic()->Raster();
  const QRect drawn = view.DrawnRect();
  // One source column for each drawn column, and below one source row for each drawn row.
  const auto columns = SampleIndexes(static_cast<uint32_t>(raster.Width()), static_cast<uint32_t>(drawn.width()));
  const auto rows = SampleIndexes(static_cast<uint32_t>(raster.Height()), static_cast<uint32_t>(drawn.height()));
  int wrong = 0;
  for (int y = 0; y < drawn.height(); ++y)
    for (int x = 0; x < drawn.width(); ++x) {
      const Rgba16 c = raster.GetColor(static_cast<int>(columns.at(static_cast<size_t>(x))),
                                       static_cast<int>(rows.at(static_cast<size_t>(y))));
      // The 16-bit channels keep their high byte, so 0xFFFF becomes 255. qRgb sets full alpha, so
      // a translucent pixel counts as wrong too.
      wrong += shown.pixel(x, y) != qRgb(c.red >> 8, c.green >> 8, c.blue >> 8);
    }
  // An empty rectangle would pass with 0 of 0 pixels, so callers check DrawnRect first.
  EXPECT_EQ(wrong, 0) << "of " << drawn.width() * drawn.height() << " pixels";
}

TEST_F(WindowTest, PreviewScalesToTheAreaFromTheTopLeft) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "wide.png", FileType::Png, 100, 50, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "TALL.PNG", FileType::Png, 1000, 2000, PixelFormat::pf24bit);
  ChooseFolder(folder);
  for (int row = 0; row < form->ListBox1->count(); ++row) {
    Select(row);
    form->ListBox1Click();
    const bool wide = form->ListBox1->item(row)->text() == "/wide.png";
    // The smaller ratio wins: 100 x 50 grows by 384 / 100 = 3.84 to 384 x 192, while 1000 x 2000
    // shrinks by 271 / 2000 to 135.5 x 271, cut to 135.
    EXPECT_EQ(form->Image1->DrawnRect(), wide ? QRect(0, 0, 384, 192) : QRect(0, 0, 135, 271));
    ExpectShownByCentreSampling(*form->Image1);
    EXPECT_TRUE(form->Image1->Stretch());
    EXPECT_TRUE(form->Image1->Proportional());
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
  // One filter byte, then 70,000,000 / 4 = 17,500,000 bytes of pixels; the width must stay a
  // multiple of 4 for this division to be exact.
  const Bytes rows = Concat({{kNoFilter}, Bytes(kWidth / kPixelsPerByte, kLevelTwoBytes)});
  const Bytes file = PngFile(Ihdr(kWidth, 1, kBitDepth, kGreyType), {Chunk("IDAT", Zlib(rows))});
  TempFolder folder;
  folder.Write("wide.png", std::string(file.begin(), file.end()));
  ChooseFolder(folder);
  Select(0);
  emit form->ListBox1->Click();
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
  EXPECT_EQ(form->Image1->GetPicture().Width(), static_cast<int>(kWidth));
  EXPECT_TRUE(form->Image1->DrawnRect().isEmpty());  // 1 x 384 / 70,000,000 rows high
  // Painting with an empty rectangle only has to complete; the result is not examined.
  form->Image1->grab();
  form->Image1->SetStretch(false);  // at its own size: the part that fits is shown
  const QImage shown = form->Image1->grab().toImage();
  // The first and last columns of the 384 pixel wide area, so the row must fill it from edge to
  // edge.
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
  // The full size may be too wide as long as the part asked for, the last argument, can be made.
  EXPECT_EQ(SampledImage(picture.Raster(), tooWide, QSize(384, 1)).size(), QSize(384, 1));
}

TEST_F(WindowTest, KeyboardSelectionShowsThePreviewToo) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "b.png", FileType::Png, 8, 2, PixelFormat::pf24bit);
  ChooseFolder(folder);
  form->show();
  form->ListBox1->setFocus();
  // No handler is called here: the key press alone must load the picture. The row it lands on is
  // left open.
  QTest::keyClick(form->ListBox1, Qt::Key_Down);
  EXPECT_GE(form->ListBox1->ItemIndex(), 0);
  EXPECT_FALSE(form->Image1->GetPicture().Empty());
}

TEST_F(WindowTest, VanishedFileKeepsThePreviewAndBrokenFileReportsTheReader) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  folder.Write("b.png", "this is not a PNG file");
  folder.Write("c.png", "x");
  ChooseFolder(folder);
  // The entry must be in the list, since the first match is taken unchecked.
  auto rowOf = [&](const QString& entry) { return form->ListBox1->row(form->ListBox1->findItems(entry, Qt::MatchExactly)[0]); };

  Select(rowOf("/a.png"));
  form->ListBox1Click();
  // Removed after the search, so its entry is still there to select.
  std::filesystem::remove(folder.Path() / "c.png");
  Select(rowOf("/c.png"));
  form->ListBox1Click();
  EXPECT_FALSE(form->Image1->GetPicture().Empty());
  EXPECT_TRUE(dialogs.errors.empty());

  Select(rowOf("/b.png"));
  emit form->ListBox1->Click();  // as the window's click event delivers it
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(dialogs.errors[0].startsWith("Wrong image format.\n\n")) << dialogs.errors[0].toStdString();
  // A file that is there but cannot be read empties the preview, whereas the vanished one left
  // a.png showing.
  EXPECT_TRUE(form->Image1->GetPicture().Empty());
  EXPECT_EQ(form->ListBox1->count(), 3);
}

TEST_F(WindowTest, TypeChangeClearsListAndPreview) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  // A second type in the same folder: the list must stay empty after the change until a new
  // search.
  WriteImageFile(folder.Path() / "a.bmp", FileType::Bmp, 4, 4, PixelFormat::pf24bit);
  ChooseFolder(folder);
  Select(0);
  form->ListBox1Click();
  form->RadioGroup1->SetItemIndex(0);
  EXPECT_EQ(form->ListBox1->count(), 0);
  EXPECT_TRUE(form->Image1->GetPicture().Empty());
  EXPECT_TRUE(form->Image1->DrawnRect().isEmpty());
}

TEST_F(WindowTest, AbortInTheErrorDialogEndsTheProgram) {
  TempFolder folder;
  folder.Write("broken.png", "nope");
  ChooseFolder(folder);
  // Set before the click, because the dialog is answered while the signal is being delivered.
  dialogs.errorAnswer = Dialogs::ErrorChoice::Abort;
  Select(0);
  emit form->ListBox1->Click();
  // The abort is counted rather than carried out, so the test can go on to check it.
  EXPECT_EQ(aborts, 1);
}

}  // namespace
}  // namespace talvik::testing
