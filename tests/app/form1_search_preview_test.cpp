// This file is UTF-8.
#include <filesystem>

#include "platform/file_names.h"
#include "road/file_type.h"
#include "tests/app/form1_fixture.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

// Drives the form's click handlers with no real window and checks the file list, the preview and
// the error reports. Tests write real files into a temporary folder, let the search button pick it
// through the faked folder dialog, and then click list entries. Results are read from the view,
// the form, the dialogs and SelectedFolder. A search has to come before a click on an entry,
// because the search fills the list. This helper sorts a copy by bytes, since a folder is read in
// no fixed order: ".rejtett.png" comes before "B.PNG", and capitals before small letters.
std::vector<std::string> Sorted(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST_F(Form1Test, SearchListsTheFilesOfTheChosenTypeInTheFolderOnly) {
  TempFolder folder;
  // The extension is matched without regard to case, and a leading dot hides nothing. "e.png.bak"
  // stays out because only its last extension counts.
  for (const char* name : {"a.png", "B.PNG", "c.PnG", "d.jpg", ".rejtett.png", "e.png.bak"}) folder.Write(name, "x");
  // A folder whose own name ends in .png: neither it nor the file inside may be listed.
  folder.Write("f.png/g.png", "x");
  ChooseFolder(folder);
  EXPECT_EQ(SelectedFolder, folder.Text());
  EXPECT_EQ(Sorted(view.list), (std::vector<std::string>{Entry(".rejtett.png"), Entry("B.PNG"), Entry("a.png"), Entry("c.PnG")}));
  EXPECT_EQ(form.Entries(), view.list);

  // Item 1 is .JPG. SetItem only changes the choice; the Click below runs the handler.
  SetItem(ControlId::RadioGroup1, 1);  // a type change empties the list
  form.Click(ControlId::RadioGroup1);
  EXPECT_TRUE(view.list.empty());
  form.Click(ControlId::Button1);  // the dialog is cancelled: nothing changes
  EXPECT_TRUE(view.list.empty());
  EXPECT_EQ(SelectedFolder, folder.Text());
  ChooseFolder(folder);
  EXPECT_EQ(view.list, std::vector<std::string>{Entry("d.jpg")});

  // A folder without matches still becomes the selected one, and the entry of the earlier search
  // goes.
  TempFolder empty;
  ChooseFolder(empty);
  EXPECT_TRUE(view.list.empty());
  EXPECT_EQ(SelectedFolder, empty.Text());
}

TEST_F(Form1Test, CancelAfterASearchKeepsListPreviewAndFolder) {
  TempFolder folder;
  WriteImageFile(folder.Path() / PathFromUtf8("kép.png"), FileType::Png, 10, 10, PixelFormat::pf24bit);
  ChooseFolder(folder);
  ClickEntry(Entry("kép.png"));
  ASSERT_FALSE(form.GetPreview().Empty());
  form.Click(ControlId::Button1);
  EXPECT_EQ(view.list.size(), 1u);
  EXPECT_FALSE(form.GetPreview().Empty());
  EXPECT_EQ(SelectedFolder, folder.Text());
}

// Before the first preview the picture is drawn at its own size; after a
// click it fits the area with its proportions kept.
TEST_F(Form1Test, PreviewFitsTheAreaAfterAClick) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "wide.png", FileType::Png, 100, 50, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "TALL.PNG", FileType::Png, 1000, 2000, PixelFormat::pf24bit);
  ChooseFolder(folder);
  Preview& preview = form.GetPreview();
  EXPECT_FALSE(preview.stretch);
  EXPECT_FALSE(preview.proportional);
  const struct {
    const char* name;
    // 100x50 at width 384 is 192 high, which fits. 1000x2000 at width 384 would be 768 high, so
    // the height becomes 271 and the width 1000 * 271 / 2000 = 135.5, cut to 135.
    int width, height;
  } cases[] = {{"wide.png", 384, 192}, {"TALL.PNG", 135, 271}};
  for (const auto& c : cases) {
    const int changes = view.previewChanges;
    ClickEntry(Entry(c.name));
    EXPECT_GT(view.previewChanges, changes);
    EXPECT_TRUE(preview.stretch);
    EXPECT_TRUE(preview.proportional);
    const PreviewRect drawn = preview.DrawnSize(384, 271);
    EXPECT_EQ(drawn.width, c.width) << c.name;
    EXPECT_EQ(drawn.height, c.height) << c.name;
  }
  // The preview still holds TALL.PNG from the last case, so without stretching its own width of
  // 1000 comes back.
  preview.stretch = false;
  EXPECT_EQ(preview.DrawnSize(384, 271).width, 1000);
  preview.stretch = true;
  preview.proportional = false;
  EXPECT_EQ(preview.DrawnSize(384, 271).height, 271);
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Form1Test, VanishedFileKeepsThePreviewAndBrokenFileReportsTheReader) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  folder.Write("b.png", "this is not a PNG file");
  folder.Write("c.png", "x");
  ChooseFolder(folder);
  ClickEntry(Entry("a.png"));
  // Removed after the search, so the list still offers it. The click finds no file, reports
  // nothing and leaves a.png in the preview.
  std::filesystem::remove(folder.Path() / "c.png");
  ClickEntry(Entry("c.png"));
  EXPECT_FALSE(form.GetPreview().Empty());
  EXPECT_TRUE(dialogs.errors.empty());

  // This file exists but can't be decoded, so unlike the vanished one it reports an error and
  // empties the preview.
  ClickEntry(Entry("b.png"));
  ASSERT_EQ(dialogs.errors.size(), 1u);
  EXPECT_TRUE(dialogs.errors[0].starts_with("Wrong image format.\n\n")) << dialogs.errors[0];
  EXPECT_TRUE(form.GetPreview().Empty());
  EXPECT_EQ(view.list.size(), 3u);
  EXPECT_EQ(aborts, 0);
}

TEST_F(Form1Test, TypeChangeClearsListAndPreview) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "a.bmp", FileType::Bmp, 4, 4, PixelFormat::pf24bit);
  ChooseFolder(folder);
  ClickEntry(Entry("a.png"));
  // Item 0 is .BMP. The folder holds a.bmp, yet the list must end up empty: a type change doesn't
  // search again.
  SetItem(ControlId::RadioGroup1, 0);
  const int changes = view.previewChanges;
  form.Click(ControlId::RadioGroup1);
  EXPECT_TRUE(view.list.empty());
  EXPECT_TRUE(form.GetPreview().Empty());
  EXPECT_GT(view.previewChanges, changes);
  EXPECT_EQ(form.GetPreview().DrawnSize(384, 271).width, 0);
}

TEST_F(Form1Test, AbortInTheErrorDialogEndsTheProgram) {
  TempFolder folder;
  folder.Write("broken.png", "nope");
  ChooseFolder(folder);
  // Set before the click, because the error dialog is answered while the click is being handled.
  dialogs.errorAnswer = Dialogs::ErrorChoice::Abort;
  ClickEntry(Entry("broken.png"));
  EXPECT_EQ(aborts, 1);
}

}  // namespace
}  // namespace talvik::testing
