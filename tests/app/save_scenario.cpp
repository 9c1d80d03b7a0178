// This file is UTF-8.
#include "tests/app/save_scenario.h"

#include <algorithm>
#include <stdexcept>

#include "platform/file_names.h"
#include "platform/file_search.h"
#include "road/file_type.h"
#include "tests/support/image_files.h"

namespace talvik::testing {

namespace {

namespace fs = std::filesystem;

// Partial alpha across the picture, so that 32-bit results keep it and the
// others show it over black.
Rgba16 FadingColor(int x, int y) {
  Rgba16 color = PatternColor(x, y);
  // Multiplying by 257 spreads an 8-bit value over 16 bits, so 255 becomes 65535. At x = 3, y = 2
  // the value is 87 + 14 = 101, giving 25957.
  color.alpha = static_cast<uint16_t>(((x * 29 + y * 7) % 256) * 257);
  return color;
}

struct Source {
  const char* name;
  FileType type;
  int width, height;
  PixelFormat format;
  bool fading;
};

// Two sources for each type. The names mix spaces, accented letters (ő and ű are outside Latin-1)
// and capital extensions, so path conversion and extension matching are exercised too.
const Source kSources[] = {
    {"tükörfúrógép.png", FileType::Png, 13, 9, PixelFormat::pf24bit, false},
    {"átlátszó ő.png", FileType::Png, 11, 7, PixelFormat::pf32bit, true},
    {"rózsa 12.bmp", FileType::Bmp, 10, 6, PixelFormat::pf24bit, false},
    {"ablak ű.bmp", FileType::Bmp, 7, 5, PixelFormat::pf32bit, true},
    {"fénykép.jpg", FileType::Jpeg, 24, 16, PixelFormat::pf24bit, false},
    {"NAGY ŐSZ.JPG", FileType::Jpeg, 40, 30, PixelFormat::pf24bit, false},
};

// One save: the file type, what to save (all, or the entry named), the
// depth, the size texts and the new name, pressed a number of times.
struct Save {
  // The item of RadioGroup1: 0 is .BMP, 1 is .JPG, 2 is .PNG.
  int type;
  const char* entry;  // nullptr: every entry
  // The item of RadioGroup3: 0 is 24 bits, 1 is 32 bits, 2 is Auto.
  int depth;
  const char* width;
  const char* height;
  const char* newName;
  int presses;
};

// The order is part of the script, as a later row finds the names earlier rows have taken. Nine
// rows save two entries each and two rows save one entry twice, 22 saves in all.
const Save kSaves[] = {
    {2, nullptr, 0, "37", "23", "", 1},
    {2, nullptr, 1, "0", "0", "", 1},  // the names are taken now: numbered
    {2, nullptr, 2, "9", "71", "", 1},
    {2, "átlátszó ő.png", 2, "120", "0", "őszi kép", 2},
    {0, nullptr, 0, "37", "23", "", 1},
    {0, nullptr, 1, "5", "5", "", 1},
    {0, nullptr, 2, "0", "0", "", 1},
    {0, "rózsa 12.bmp", 0, "8", "8", "új", 2},
    {1, nullptr, 0, "37", "23", "", 1},
    {1, nullptr, 1, "64", "48", "", 1},
    {1, nullptr, 2, "0", "0", "", 1},
};

int IndexOf(const std::vector<std::string>& entries, const std::string& entry) {
  const auto found = std::find(entries.begin(), entries.end(), entry);
  // A missing entry stops the run here, so no wrong row is clicked.
  if (found == entries.end()) throw std::runtime_error("The list does not show " + entry);
  return static_cast<int>(found - entries.begin());
}

}  // namespace

fs::path WriteScenarioSources(const fs::path& root) {
  const fs::path folder = root / PathFromUtf8("képek ő");
  fs::create_directories(folder);
  for (const Source& source : kSources)
    WriteImageFile(folder / PathFromUtf8(source.name), source.type, source.width, source.height, source.format,
                   source.fading ? FadingColor : PatternColor);
  return folder;
}

// The type is chosen before the search because the search lists only that type and a type change
// empties the list. An entry is clicked only after the search has filled the list.
void RunSaveScenario(WindowDriver& window, const fs::path& sources) {
  for (const Save& save : kSaves) {
    window.Choose(ControlId::RadioGroup1, save.type);
    window.Search(Utf8FromPath(sources));
    window.SetEditText(ControlId::Edit1, save.width);
    window.SetEditText(ControlId::Edit2, save.height);
    window.SetEditText(ControlId::Edit3, save.newName);
    window.Choose(ControlId::RadioGroup3, save.depth);
    // Item 0 saves only the selected entry, item 1 all from the list.
    window.Choose(ControlId::RadioGroup2, save.entry == nullptr ? 1 : 0);
    // The list shows each name with a separator in front, so the bare name from the table wouldn't
    // match.
    if (save.entry != nullptr)
      window.ClickEntry(IndexOf(window.Entries(), std::string(1, NativeSeparator()) + save.entry));
    // A second press finds the new name taken by the first and has to number its file.
    for (int i = 0; i < save.presses; ++i) window.Press(ControlId::Button2);
  }
}

// Directory order is unspecified, hence the sort. Subfolders would be listed too, and a folder
// that doesn't exist throws.
std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(Utf8FromPath(entry.path().filename()));
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace talvik::testing
