// This file is UTF-8.
// The search, the preview and the save run through the real controls; the
// files saved equal, byte for byte, those the Linux window saves.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>

#include "app/win32/dpi.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "road/file_type.h"
#include "tests/app/save_scenario.h"
#include "tests/app/win32/win32_window_fixture.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Sorted(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST_F(Win32WindowTest, SearchListsTheFilesOfTheChosenType) {
  TempFolder folder;
  for (const char* name : {"a.png", "B.PNG", "tükörfúrógép ő.png", "d.jpg", "e.png.bak"}) folder.Write(PathFromUtf8(name).string(), "x");
  Search(folder.Text());
  EXPECT_EQ(Sorted(Entries()), (std::vector<std::string>{"\\B.PNG", "\\a.png", "\\tükörfúrógép ő.png"}));
  EXPECT_EQ(SelectedFolder, folder.Text());
  Click(window->RadioButton(ControlId::RadioGroup1, 1));
  EXPECT_TRUE(Entries().empty());
  Search(folder.Text());
  EXPECT_EQ(Entries(), std::vector<std::string>{"\\d.jpg"});
}

// The preview area shows, from its top-left corner, the pixels our own
// stretch picks for the proportional fit; the rest is the window's colour.
TEST_F(Win32WindowTest, PreviewDrawsTheProportionalFitOfOurStretch) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "wide.png", FileType::Png, 100, 50, PixelFormat::pf24bit);
  Search(folder.Text());
  ClickEntry(0);
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0];
  HWND image = Handle(ControlId::Image1);
  RECT area;
  GetClientRect(image, &area);
  const PreviewRect drawn = window->Core().GetPreview().DrawnSize(area.right, area.bottom);
  EXPECT_EQ(drawn.width, Scaled(384, window->Dpi()));
  EXPECT_EQ(drawn.height, Scaled(192, window->Dpi()));
  UpdateWindow(image);

  // What the screen shows of the area.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), area.right, -area.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC screen = GetDC(image);
  HBITMAP shot = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(memory, shot);
  BitBlt(memory, 0, 0, area.right, area.bottom, screen, 0, 0, SRCCOPY);
  GdiFlush();
  const auto* shown = static_cast<const uint8_t*>(bits);

  std::vector<uint8_t> expected(static_cast<size_t>(drawn.width * drawn.height * 4));
  SamplePreviewPixels(window->Core().GetPreview().GetPicture().GetGraphic()->Raster(), drawn.width, drawn.height,
                      drawn.width, drawn.height, expected.data(), drawn.width * 4);
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  int wrong = 0, wrongBackground = 0;
  for (int y = 0; y < area.bottom; ++y)
    for (int x = 0; x < area.right; ++x) {
      const uint8_t* s = shown + (y * area.right + x) * 4;
      if (x < drawn.width && y < drawn.height) {
        const uint8_t* e = &expected[static_cast<size_t>((y * drawn.width + x) * 4)];
        wrong += s[0] != e[0] || s[1] != e[1] || s[2] != e[2];
      } else {
        wrongBackground += RGB(s[2], s[1], s[0]) != background;
      }
    }
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(shot);
  ReleaseDC(image, screen);
  EXPECT_EQ(wrong, 0) << "of " << drawn.width * drawn.height << " pixels";
  EXPECT_EQ(wrongBackground, 0);
}

TEST_F(Win32WindowTest, SaveShowsTheBarAtTheMiddleAndTheClosingMessage) {
  TempFolder folder;
  for (const char* name : {"a.png", "b.png", "c.png"})
    WriteImageFile(folder.Path() / name, FileType::Png, 6, 4, PixelFormat::pf24bit);
  Search(folder.Text());
  Click(window->RadioButton(ControlId::RadioGroup2, 1));
  Click(Handle(ControlId::Button2));
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0];
  EXPECT_EQ(FileNames(output.Path()), (std::vector<std::string>{"a.png", "b.png", "c.png"}));
  EXPECT_EQ(window->Core().ProgressOfLastRun(), (std::vector<int>{33, 66, 100}));
  EXPECT_EQ(FindWindowExW(window->Handle(), nullptr, PROGRESS_CLASSW, nullptr), nullptr) << "the bar is gone";
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"A kép(ek) mentése megtörtént e program mappájába."});
  const std::unique_ptr<ProgressBar> bar = window->CreateProgressBar(ProgressBarRect(640, 480));
  HWND handle = FindWindowExW(window->Handle(), nullptr, PROGRESS_CLASSW, nullptr);
  ASSERT_NE(handle, nullptr);
  const RECT expected = ScaledRect({320, 240, 100, 20}, window->Dpi());
  const RECT placed = RectInParent(handle);
  EXPECT_TRUE(EqualRect(&expected, &placed));
  bar->SetPosition(66);
  EXPECT_EQ(SendMessageW(handle, PBM_GETPOS, 0, 0), 66);
  EXPECT_EQ(GetWindow(window->Handle(), GW_CHILD), handle) << "the bar lies over the other controls";
}

// The save script through the Win32 window's controls, on the sources the
// Linux window saved from, into a folder of its own: the same names and
// bytes (BMP, PNG, JPEG; 24, 32 bits and the source's depth; new names and
// numbering). The Linux window's results are left by qt-save-scenario.
TEST_F(Win32WindowTest, SavesTheFilesTheLinuxWindowSaves) {
  const fs::path linuxWindow = fs::absolute(TALVIK_LINUX_WINDOW_RESULTS);
  if (!fs::exists(linuxWindow / "results")) GTEST_SKIP() << "no results of the Linux window in " << PathText(linuxWindow);
  const fs::path sources = linuxWindow / "sources" / PathFromUtf8("képek ő");
  Win32Driver driver(*window, dialogs);
  RunSaveScenario(driver, sources);
  ASSERT_TRUE(dialogs.errors.empty()) << dialogs.errors[0];
  const std::vector<std::string> names = FileNames(output.Path());
  EXPECT_EQ(names, FileNames(linuxWindow / "results"));
  EXPECT_EQ(names.size(), 22u);
  for (const std::string& name : names)
    EXPECT_EQ(ReadFileBytes(output.Path() / PathFromUtf8(name)), ReadFileBytes(linuxWindow / "results" / PathFromUtf8(name)))
        << name;
}

}  // namespace
}  // namespace talvik::testing
