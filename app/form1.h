// The program's one window: its controls and its six handlers.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/core/ui_texts.h"
#include "app/image_view.h"
#include "app/list_box.h"
#include "app/qt_dialogs.h"
#include "app/radio_group.h"

namespace talvik {

class Form1 : public QWidget {
  Q_OBJECT

public:
  // The dialogs are used for the folder choice, the closing message and the
  // error dialog; they must outlive the window.
  explicit Form1(Dialogs& dialogs, QWidget* parent = nullptr);

  // Handlers, wired to their controls. Failures never leave a handler: they
  // reach the standard error dialog.
  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void ListBox1Click();
  void RadioGroup1Click();

  // Where results are written: the program's own folder unless set.
  void SetOutputFolder(const std::filesystem::path& folder) { outputFolder_ = folder; }
  // What Abort in the error dialog does: end the program at once unless set.
  void SetAbortAction(std::function<void()> action) { abortAction_ = std::move(action); }
  // The progress bar's positions during the last save run, one per file.
  const std::vector<int>& ProgressOfLastRun() const { return progressOfLastRun_; }

  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QLineEdit* Edit3 = nullptr;
  ImageView* Image1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  ListBox* ListBox1 = nullptr;
  RadioGroup* RadioGroup1 = nullptr;
  RadioGroup* RadioGroup2 = nullptr;
  RadioGroup* RadioGroup3 = nullptr;

private:
  void CreateControls();
  void WireHandlers();
  void SetTabOrder();
  void ApplyTexts(Language language);
  // Runs a handler; an exception that leaves it is shown in the error dialog.
  void RunHandler(const std::function<void()>& handler);
  void SaveEntries(const std::vector<int>& rows);
  std::string EntryPath(int row) const;

  Dialogs& dialogs_;
  std::filesystem::path outputFolder_;
  std::function<void()> abortAction_;
  std::vector<int> progressOfLastRun_;
};

}  // namespace talvik
