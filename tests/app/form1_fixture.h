#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/core/form1.h"
#include "app/core/program_state.h"
#include "platform/file_search.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/test_view.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

// The window's core over a test view, with scripted dialogs, writing into a
// temporary output folder; set up as a front-end sets it up.
class Form1Test : public ::testing::Test {
protected:
  void SetUp() override {
    SelectedFolder.clear();
    LanguageFlag = 1;  // FormCreate sets it back
    form.SetOutputFolder(output.Path());
    form.SetAbortAction([this] { ++aborts; });
    form.ApplyTexts(kHungarian);
    form.FormCreate();
  }

  // The list entry of a file name: this system's separator and the name.
  static std::string Entry(const std::string& name) { return std::string(1, NativeSeparator()) + name; }

  // Lists the folder through the search button.
  void ChooseFolder(const std::string& folder) {
    dialogs.folderAnswers.push_back(folder);
    form.Click(ControlId::Button1);
  }
  void ChooseFolder(const TempFolder& folder) { ChooseFolder(folder.Text()); }

  void SetItem(ControlId control, int index) { view.itemIndexes[control] = index; }
  // Selects the entry and clicks it, as the list's click event does.
  void ClickEntry(const std::string& entry) {
    const auto found = std::find(view.list.begin(), view.list.end(), entry);
    ASSERT_NE(found, view.list.end()) << entry;
    SetItem(ControlId::ListBox1, static_cast<int>(found - view.list.begin()));
    form.Click(ControlId::ListBox1);
  }
  void Save() { form.Click(ControlId::Button2); }

  TestView view;
  FakeDialogs dialogs;
  TempFolder output;
  Form1 form{view, dialogs};
  int aborts = 0;
};

}  // namespace talvik::testing
