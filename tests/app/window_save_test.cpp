/*
 * Saves pictures through the window's controls and checks the files written, their names, size,
 * depth and pixels, and the dialogs shown. A test lists a source folder, sets the edits and radio
 * groups, presses the save button and then reads the output folder back. Sources and results lie
 * in separate temporary folders, so what is found in the output was put there by the save.
 */
#include <filesystem>

#include "road/file_type.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "platform/graphic.h"
#include "platform/picture.h"
#include "tests/app/window_fixture.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// A directory is iterated in no particular order, so the names are sorted. They compare by bytes:
// the dot comes before digits and digits before the underscore, which gives holiday.png,
// holiday0.png and trip0042.png, trip_0.png.
std::vector<std::string> OutputNames(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(Utf8FromPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

Picture Load(const fs::path& path) {
  Picture picture;
  picture.LoadFromFile(Utf8FromPath(path));
  return picture;
}

// Starts each test with one source, a PNG of 20 x 10 pixels whose name has no digits.
class SaveTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    WriteImageFile(sources.Path() / "holiday.png", FileType::Png, 20, 10, PixelFormat::pf24bit);
  }
  // Mode 1 takes the whole list, whatever is selected. The mode stays set for later saves in the
  // same test.
  void SaveAll() {
    form->RadioGroup2->SetItemIndex(1);
    form->Button2->click();
  }
  TempFolder sources;
};

// The edits start at "1", so a 20 x 10 source becomes a single pixel. Saving it three times must
// not overwrite: the first result keeps its name, and the next two get 0 and 1 before the
// extension.
TEST_F(SaveTest, DefaultSizeIsOneByOneAndNamesAreNumberedOnCollision) {
  ChooseFolder(sources);
  Select(0);
  for (int i = 0; i < 3; ++i) form->Button2->click();
  EXPECT_EQ(OutputNames(output), (std::vector<std::string>{"holiday.png", "holiday0.png", "holiday1.png"}));
  const Picture result = Load(output.Path() / "holiday1.png");
  EXPECT_EQ(result.Width(), 1);
  EXPECT_EQ(result.Height(), 1);
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[0], QString::fromUtf8("A kép(ek) mentése megtörtént e program mappájába."));
  // The closing message follows the language at the time of the save, so the fourth run reports in
  // English.
  form->Button3->click();
  form->Button2->click();
  EXPECT_EQ(dialogs.messages.back(), "Image(s) saved into folder of this program.");
  EXPECT_TRUE(dialogs.errors.empty());
}

// A size of 0 by 0 means the source's own size. All 200 pixels must match, which shows that
// nothing was resampled on the way.
TEST_F(SaveTest, ZeroSizeCopiesTheSourceOneToOne) {
  ChooseFolder(sources);
  Select(0);
  form->Edit1->setText("0");
  form->Edit2->setText("0");
  form->RadioGroup3->SetItemIndex(0);
  form->Button2->click();
  Picture result = Load(output.Path() / "holiday.png");
  Picture source = Load(sources.Path() / "holiday.png");
  EXPECT_EQ(result.GetBitmap().GetPixelFormat(), PixelFormat::pf24bit);
  ASSERT_EQ(result.Width(), 20);
  ASSERT_EQ(result.Height(), 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_TRUE(ColorsEqual(result.GetBitmap().Raster().GetColor(x, y), source.GetBitmap().Raster().GetColor(x, y)));
}

// IMG_0042 and IMG_0043 hand their digits on, leading zeros included. holiday and a have none and
// both become trip_0; the second to be saved collides and gets the number 0 appended, hence
// trip_00.
TEST_F(SaveTest, NewNameTakesTheSourceDigits) {
  WriteImageFile(sources.Path() / "IMG_0042.png", FileType::Png, 3, 3, PixelFormat::pf24bit);
  WriteImageFile(sources.Path() / "IMG_0043.png", FileType::Png, 3, 3, PixelFormat::pf24bit);
  WriteImageFile(sources.Path() / "a.png", FileType::Png, 3, 3, PixelFormat::pf24bit);
  ChooseFolder(sources);
  form->Edit3->setText("trip");
  SaveAll();
  EXPECT_EQ(OutputNames(output),
            (std::vector<std::string>{"trip0042.png", "trip0043.png", "trip_0.png", "trip_00.png"}));
  // One step for each of the four files: 100 / 4 = 25.
  EXPECT_EQ(form->ProgressOfLastRun(), (std::vector<int>{25, 50, 75, 100}));
}

TEST_F(SaveTest, NothingToSaveDoesNothing) {
  ChooseFolder(sources);
  // Listing a folder could leave a row selected, and mode 0 would then have something to save.
  form->ListBox1->clearSelection();
  form->Button2->click();  // mode 0 with nothing selected
  TempFolder empty;
  ChooseFolder(empty);
  SaveAll();  // mode 1 with an empty list
  // An empty run is silent: it gives neither an error nor the closing message.
  EXPECT_TRUE(OutputNames(output).empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.errors.empty());
}

// An empty width is no number. The run ends with one error, writes no file, skips the closing
// message and still removes its progress bar.
TEST_F(SaveTest, InvalidWidthStopsTheRunAfterTheFirstLoad) {
  ChooseFolder(sources);
  Select(0);
  form->Edit1->setText("");
  form->Button2->click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(dialogs.errors[0].startsWith("\"\" is an invalid integer.")) << dialogs.errors[0].toStdString();
  EXPECT_TRUE(OutputNames(output).empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_EQ(form->findChildren<QProgressBar*>().size(), 0);
}

TEST_F(SaveTest, UnwritableOutputFolderReportsTheFileName) {
  ChooseFolder(sources);
  Select(0);
  // This folder is never created, so the file cannot be either.
  const fs::path missing = output.Path() / "gone";
  form->SetOutputFolder(missing);
  form->Button2->click();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  const std::string expected = "Unable to create file \"" + PathText(missing / "holiday.png") + "\".";
  // Only the start is compared, which leaves open what follows the file name.
  EXPECT_TRUE(dialogs.errors[0].toStdString().starts_with(expected)) << dialogs.errors[0].toStdString();
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SaveTest, ResultsTakeTheListedTypeAndTheChosenDepth) {
  WriteImageFile(sources.Path() / "pic.bmp", FileType::Bmp, 6, 4, PixelFormat::pf24bit);
  // Chosen before the folder is listed, because a change of type empties the list and the search
  // finds only files of the chosen type. holiday.png is therefore not listed, and row 0 is
  // pic.bmp.
  form->RadioGroup1->SetItemIndex(0);
  ChooseFolder(sources);
  Select(0);
  form->Edit1->setText("3");
  form->Edit2->setText("2");
  form->RadioGroup3->SetItemIndex(1);
  form->Button2->click();
  Picture result = Load(output.Path() / "pic.bmp");
  EXPECT_EQ(result.Width(), 3);
  EXPECT_EQ(result.Height(), 2);
  // The source has 24 bits, so the 32 can only come from the choice made in RadioGroup3.
  EXPECT_EQ(result.GetBitmap().GetPixelFormat(), PixelFormat::pf32bit);
}

// Accented letters occur in the folder, the file and the new name, so each step from the search to
// the written file must keep them intact.
TEST_F(SaveTest, HungarianFolderAndFileNamesAreListedShownAndSaved) {
  const fs::path folder = sources.Path() / PathFromUtf8("képek őű");
  fs::create_directory(folder);
  WriteImageFile(folder / PathFromUtf8("árvíztűrő tükörfúrógép.png"), FileType::Png, 6, 4, PixelFormat::pf24bit);
  dialogs.folderAnswers.push_back(QString::fromStdString(Utf8FromPath(folder)));
  form->Button1->click();
  ASSERT_EQ(form->ListBox1->count(), 1);
  EXPECT_EQ(form->ListBox1->item(0)->text(), QString::fromUtf8("/árvíztűrő tükörfúrógép.png"));
  Select(0);
  form->ListBox1Click();
  EXPECT_FALSE(form->Image1->GetPicture().Empty());
  form->Edit3->setText(QString::fromUtf8("őszi kép"));
  form->Button2->click();
  EXPECT_TRUE(dialogs.errors.empty());
  // The source name has no digits, so the new name gets _0 even without a collision.
  EXPECT_EQ(OutputNames(output), std::vector<std::string>{"őszi kép_0.png"});
}

// The search finds the upper-case extension too. The result keeps the name's case but not the
// extension's: PHOTO.JPG becomes PHOTO.jpg.
TEST_F(SaveTest, JpegResultsAreWrittenWithALowerCaseExtension) {
  WriteImageFile(sources.Path() / "PHOTO.JPG", FileType::Jpeg, 8, 8, PixelFormat::pf24bit);
  form->RadioGroup1->SetItemIndex(1);
  ChooseFolder(sources);
  ASSERT_EQ(form->ListBox1->count(), 1);
  Select(0);
  form->Button2->click();
  EXPECT_EQ(OutputNames(output), std::vector<std::string>{"PHOTO.jpg"});
  EXPECT_EQ(Load(output.Path() / "PHOTO.jpg").GetGraphic()->Format().name, "JPEG");
}

}  // namespace
}  // namespace talvik::testing
