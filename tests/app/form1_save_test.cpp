// This file is UTF-8.
#include <filesystem>

#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "platform/graphic.h"
#include "platform/picture.h"
#include "road/file_type.h"
#include "tests/app/form1_fixture.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Sorted, because a directory is iterated in no particular order and the tests compare whole
// lists.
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

// Adds a source folder with one 20 x 10 picture to the form's fixture; the output folder starts
// empty, so its listing shows just what a test saved.
class SaveTest : public Form1Test {
protected:
  void SetUp() override {
    Form1Test::SetUp();
    WriteImageFile(sources.Path() / "holiday.png", FileType::Png, 20, 10, PixelFormat::pf24bit);
  }
  // Sets the index without a click, so the list's click event does not run. The folder must be
  // listed first.
  void SelectFirst() { SetItem(ControlId::ListBox1, 0); }
  // Item 1 saves every listed file, whatever is selected; the choice stays set for later saves in
  // the same test.
  void SaveAll() {
    SetItem(ControlId::RadioGroup2, 1);
    Save();
  }
  TempFolder sources;
};

TEST_F(SaveTest, DefaultSizeIsOneByOneAndNamesAreNumberedOnCollision) {
  ChooseFolder(sources);
  SelectFirst();
  // The first save takes the plain name, the second finds it taken and appends 0, the third
  // appends 1.
  for (int i = 0; i < 3; ++i) Save();
  EXPECT_EQ(OutputNames(output), (std::vector<std::string>{"holiday.png", "holiday0.png", "holiday1.png"}));
  const Picture result = Load(output.Path() / "holiday1.png");
  EXPECT_EQ(result.Width(), 1);
  EXPECT_EQ(result.Height(), 1);
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[0], "A kép(ek) mentése megtörtént e program mappájába.");
  // Switches from the fixture's Hungarian to English, so the next save's message tells that the
  // text follows the current language.
  form.Click(ControlId::Button3);
  Save();
  EXPECT_EQ(dialogs.messages.back(), "Image(s) saved into folder of this program.");
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(SaveTest, ZeroSizeCopiesTheSourceOneToOne) {
  ChooseFolder(sources);
  SelectFirst();
  view.texts[ControlId::Edit1] = "0";
  view.texts[ControlId::Edit2] = "0";
  // Depth item 0 is the 24-bit one, the same as the source's, so the pixels can be compared
  // exactly.
  SetItem(ControlId::RadioGroup3, 0);
  Save();
  Picture result = Load(output.Path() / "holiday.png");
  Picture source = Load(sources.Path() / "holiday.png");
  EXPECT_EQ(result.GetBitmap().GetPixelFormat(), PixelFormat::pf24bit);
  // Stops the test on a wrong size, before the loop would read pixels outside the result.
  ASSERT_EQ(result.Width(), 20);
  ASSERT_EQ(result.Height(), 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_TRUE(ColorsEqual(result.GetBitmap().Raster().GetColor(x, y), source.GetBitmap().Raster().GetColor(x, y)));
}

// The bar sits at the middle of the window and shows the share done; it is
// gone when the run ends.
TEST_F(SaveTest, NewNameTakesTheSourceDigitsAndTheBarShowsTheShareDone) {
  WriteImageFile(sources.Path() / "IMG_0042.png", FileType::Png, 3, 3, PixelFormat::pf24bit);
  WriteImageFile(sources.Path() / "IMG_0043.png", FileType::Png, 3, 3, PixelFormat::pf24bit);
  WriteImageFile(sources.Path() / "a.png", FileType::Png, 3, 3, PixelFormat::pf24bit);
  ChooseFolder(sources);
  view.texts[ControlId::Edit3] = "trip";
  view.client = {0, 0, 701, 333};
  SaveAll();
  // The digits of IMG_0042 and IMG_0043 follow the new name. The other two names have none and
  // both ask for trip_0.png, so the later one gets the collision number 0 and becomes trip_00.png.
  EXPECT_EQ(OutputNames(output),
            (std::vector<std::string>{"trip0042.png", "trip0043.png", "trip_0.png", "trip_00.png"}));
  // Four files, so each one done adds 25.
  EXPECT_EQ(form.ProgressOfLastRun(), (std::vector<int>{25, 50, 75, 100}));
  EXPECT_EQ(view.positions, form.ProgressOfLastRun());
  // Half of 701 x 333, rounded down, is 350 and 166; one bar serves the whole run.
  EXPECT_EQ(view.progressBars, (std::vector<DesignRect>{{350, 166, 100, 20}}));
  EXPECT_EQ(view.barsAlive, 0);
}

// Three ways to have no work: no selection, an empty list and an unknown mode. None may leave a
// file, a message, an error or a bar.
TEST_F(SaveTest, NothingToSaveDoesNothing) {
  ChooseFolder(sources);
  Save();  // mode 0 with nothing selected
  TempFolder empty;
  ChooseFolder(empty);
  SaveAll();  // mode 1 with an empty list
  SetItem(ControlId::RadioGroup2, 2);  // no such mode
  Save();
  EXPECT_TRUE(OutputNames(output).empty());
  EXPECT_TRUE(dialogs.messages.empty());
  EXPECT_TRUE(dialogs.errors.empty());
  EXPECT_TRUE(view.progressBars.empty());
}

TEST_F(SaveTest, InvalidWidthStopsTheRunAfterTheFirstLoad) {
  ChooseFolder(sources);
  SelectFirst();
  // Empty text is not a number, and the message quotes it as it stands, hence the empty pair of
  // quotes.
  view.texts[ControlId::Edit1] = "";
  Save();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(dialogs.errors[0].starts_with("\"\" is an invalid integer.")) << dialogs.errors[0];
  EXPECT_TRUE(OutputNames(output).empty());
  EXPECT_TRUE(dialogs.messages.empty());
  // The bar must go away also when an error ends the run.
  EXPECT_EQ(view.barsAlive, 0);
}

TEST_F(SaveTest, UnwritableOutputFolderReportsTheFileName) {
  ChooseFolder(sources);
  SelectFirst();
  // Never created, so creating the result in it fails, and the message must give the full path.
  const fs::path missing = output.Path() / "gone";
  form.SetOutputFolder(missing);
  Save();
  ASSERT_EQ(dialogs.errors.size(), 1u);
  const std::string expected = "Unable to create file \"" + PathText(missing / "holiday.png") + "\".";
  EXPECT_TRUE(dialogs.errors[0].starts_with(expected)) << dialogs.errors[0];
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(SaveTest, ResultsTakeTheListedTypeAndTheChosenDepth) {
  WriteImageFile(sources.Path() / "pic.bmp", FileType::Bmp, 6, 4, PixelFormat::pf24bit);
  // Chosen before the folder is listed, so that the list holds bitmaps and its first entry is
  // pic.bmp rather than holiday.png.
  SetItem(ControlId::RadioGroup1, 0);
  ChooseFolder(sources);
  SelectFirst();
  view.texts[ControlId::Edit1] = "3";
  view.texts[ControlId::Edit2] = "2";
  SetItem(ControlId::RadioGroup3, 1);
  Save();
  Picture result = Load(output.Path() / "pic.bmp");
  EXPECT_EQ(result.Width(), 3);
  EXPECT_EQ(result.Height(), 2);
  // Depth item 1 gives 32 bits although the source has 24, so the depth comes from the choice and
  // not from the file.
  EXPECT_EQ(result.GetBitmap().GetPixelFormat(), PixelFormat::pf32bit);
}

TEST_F(SaveTest, HungarianFolderAndFileNamesAreListedShownAndSaved) {
  // The letters ő and ű are not in Latin-1, so a name passed through that encoding on its way
  // would not survive.
  const fs::path folder = sources.Path() / PathFromUtf8("képek őű");
  fs::create_directory(folder);
  WriteImageFile(folder / PathFromUtf8("árvíztűrő tükörfúrógép.png"), FileType::Png, 6, 4, PixelFormat::pf24bit);
  ChooseFolder(Utf8FromPath(folder));
  ASSERT_EQ(view.list, std::vector<std::string>{Entry("árvíztűrő tükörfúrógép.png")});
  ClickEntry(view.list[0]);
  // A filled preview shows that the listed name also leads back to the file on disk.
  EXPECT_FALSE(form.GetPreview().Empty());
  view.texts[ControlId::Edit3] = "őszi kép";
  Save();
  EXPECT_TRUE(dialogs.errors.empty());
  // The source name has no digits, so the new name gets _0.
  EXPECT_EQ(OutputNames(output), std::vector<std::string>{"őszi kép_0.png"});
}

TEST_F(SaveTest, JpegResultsAreWrittenWithALowerCaseExtension) {
  // The upper-case extension must still be found by the JPEG listing.
  WriteImageFile(sources.Path() / "PHOTO.JPG", FileType::Jpeg, 8, 8, PixelFormat::pf24bit);
  SetItem(ControlId::RadioGroup1, 1);
  ChooseFolder(sources);
  ASSERT_EQ(view.list.size(), 1u);
  SelectFirst();
  Save();
  EXPECT_EQ(OutputNames(output), std::vector<std::string>{"PHOTO.jpg"});
  // Checks the content as well, since the name alone would not show that a JPEG was written.
  EXPECT_EQ(Load(output.Path() / "PHOTO.jpg").GetGraphic()->Format().name, "JPEG");
}

// Without a folder set, results go next to the program.
TEST_F(Form1Test, ResultsGoToTheProgramsFolderByDefault) {
  // A fresh form, because the fixture has already given its own one an output folder.
  EXPECT_EQ(Form1(view, dialogs).OutputFolder(), ProgramFolder());
}

}  // namespace
}  // namespace talvik::testing
