/*
 * Gives each window test a new form, wired to scripted dialogs and a temporary output folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/form1.h"
#include "app/program_state.h"
#include "tests/app/fake_dialogs.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

// A window with scripted dialogs, writing into a temporary output folder.
class WindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so later suites reuse the first.
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
  }

  void SetUp() override {
    // This state lives outside the form and would carry over from the previous test.
    SelectedFolder.clear();
    form = std::make_unique<Form1>(dialogs);
    form->SetOutputFolder(output.Path());
    form->SetAbortAction([this] { ++aborts; });
  }

  // Lists the folder through the search button.
  void ChooseFolder(const TempFolder& folder) {
    // The answer is queued before the click, since an empty queue counts as cancelling.
    dialogs.folderAnswers.push_back(QString::fromStdString(folder.Text()));
    form->Button1->click();
  }

  void Select(int row) { form->ListBox1->setCurrentRow(row); }

  // The form is declared after the dialogs and folder it is given, so it is destroyed before them.
  FakeDialogs dialogs;
  TempFolder output;
  std::unique_ptr<Form1> form;
  int aborts = 0;
};

}  // namespace talvik::testing
