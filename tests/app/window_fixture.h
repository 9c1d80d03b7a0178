/*
 * Gives each test a fresh Qt window whose dialogs are scripted and whose results go to a temporary
 * folder. The suite's set-up provides the one QApplication, which must exist before a widget is
 * made. An abort is counted instead of carried out.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/core/program_state.h"
#include "app/qt/qt_window.h"
#include "tests/app/fake_dialogs.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

// The Qt window with scripted dialogs, writing into a temporary output folder.
class WindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Static because QApplication keeps referring to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }

  void SetUp() override {
    // A global, which would otherwise carry over from the test before.
    SelectedFolder.clear();
    window = std::make_unique<QtWindow>(dialogs);
    window->Core().SetOutputFolder(output.Path());
    window->Core().SetAbortAction([this] { ++aborts; });
  }

  // Lists the folder through the search button.
  void ChooseFolder(const TempFolder& folder) {
    dialogs.folderAnswers.push_back(folder.Text());
    window->Button1->click();
  }

  void Select(int row) { window->ListBox1->setCurrentRow(row); }

  FakeDialogs dialogs;
  TempFolder output;
  // Declared after the dialogs and the folder, so it is destroyed before them.
  std::unique_ptr<QtWindow> window;
  int aborts = 0;
};

}  // namespace talvik::testing
