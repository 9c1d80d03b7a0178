// A script of save runs through the window's controls, the same for every
// front-end, so that the files each writes can be compared byte for byte:
// BMP, PNG and JPEG sources with Hungarian names, saved at 24 and 32 bits
// and at their own depth, under their names and under new base names,
// numbered where a name is taken.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/core/control_table.h"

namespace talvik::testing {

// What the script does with a window, each step through its controls.
class WindowDriver {
public:
  virtual ~WindowDriver() = default;
  // Presses the search button; the folder dialog answers the folder.
  virtual void Search(const std::string& folder) = 0;
  virtual void SetEditText(ControlId edit, const std::string& text) = 0;
  // Clicks the item of a radio group.
  virtual void Choose(ControlId group, int index) = 0;
  // The list's entries as it shows them.
  virtual std::vector<std::string> Entries() = 0;
  // Clicks the list's entry.
  virtual void ClickEntry(int index) = 0;
  virtual void Press(ControlId button) = 0;
};

// Writes the script's source pictures into a new folder with a Hungarian
// name inside root; answers that folder.
std::filesystem::path WriteScenarioSources(const std::filesystem::path& root);

// Runs every save of the script on the sources' folder.
void RunSaveScenario(WindowDriver& window, const std::filesystem::path& sources);

// The names of the files in a folder, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace talvik::testing
