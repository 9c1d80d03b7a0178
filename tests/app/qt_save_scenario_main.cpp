// Runs the save script through the Qt window's controls, offscreen, and
// leaves the sources and the results for another front-end's build to
// compare with: qt-save-scenario FOLDER writes FOLDER/sources/... and
// FOLDER/results.
#include <QApplication>
#include <QRadioButton>
#include <iostream>

#include "app/qt/qt_window.h"
#include "platform/file_names.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/save_scenario.h"

namespace {

namespace fs = std::filesystem;
using talvik::ControlId;

// Plays the shared save script on a real QtWindow by turning each WindowDriver step into a call on
// the window's widgets. main builds the fake dialogs, the window and this driver in that order,
// since each refers to those before it. The script then reads pictures from the sources folder and
// the window saves into results. Errors gathered by the dialogs decide the exit code.
class QtDriver : public talvik::testing::WindowDriver {
public:
  QtDriver(talvik::QtWindow& window, talvik::testing::FakeDialogs& dialogs) : window_(window), dialogs_(dialogs) {}

  void Search(const std::string& folder) override {
    // The answer is queued first, because click() runs the search before it returns.
    dialogs_.folderAnswers.push_back(folder);
    window_.Button1->click();
  }
  void SetEditText(ControlId edit, const std::string& text) override {
    static_cast<QLineEdit*>(window_.Widget(edit))->setText(QString::fromStdString(text));
  }
  void Choose(ControlId group, int index) override {
    // The index follows the order of the group's child buttons and must be in range.
    static_cast<talvik::RadioGroup*>(window_.Widget(group))->findChildren<QRadioButton*>().at(index)->click();
  }
  std::vector<std::string> Entries() override {
    std::vector<std::string> entries;
    for (int i = 0; i < window_.ListBox1->count(); ++i) entries.push_back(window_.ListBox1->item(i)->text().toStdString());
    return entries;
  }
  void ClickEntry(int index) override {
    window_.ListBox1->setCurrentRow(index);
    // Setting the row from code is no mouse click, so the signal is emitted by hand.
    emit window_.ListBox1->Click();
  }
  void Press(ControlId button) override { static_cast<QPushButton*>(window_.Widget(button))->click(); }

private:
  talvik::QtWindow& window_;
  talvik::testing::FakeDialogs& dialogs_;
};

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::cerr << "usage: qt-save-scenario FOLDER\n";
    return 2;
  }
  // Must precede QApplication, whose constructor picks the platform plugin.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  const fs::path folder = talvik::PathFromUtf8(argv[1]);
  // Deletes everything in FOLDER. Results of an earlier run would take names and change the
  // numbering.
  fs::remove_all(folder);
  const fs::path sources = talvik::testing::WriteScenarioSources(folder / "sources");
  fs::create_directories(folder / "results");
  talvik::testing::FakeDialogs dialogs;
  talvik::QtWindow window(dialogs);
  window.Core().SetOutputFolder(folder / "results");
  QtDriver driver(window, dialogs);
  talvik::testing::RunSaveScenario(driver, sources);
  for (const std::string& error : dialogs.errors) std::cerr << error << "\n";
  std::cout << talvik::testing::FileNames(folder / "results").size() << " files saved by the Qt window in "
            << argv[1] << "/results\n";
  return dialogs.errors.empty() ? 0 : 1;
}
