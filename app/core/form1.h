// The program's one window without its toolkit: the six handlers, the list's
// entries and the preview's state. A front-end creates the controls from the
// control table, implements the view and forwards the controls' events.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/core/preview.h"
#include "app/core/window_view.h"

namespace talvik {

class Form1 {
public:
  // The view and the dialogs must outlive the window. FormCreate is not run
  // here: the front-end runs it once its controls exist.
  Form1(WindowView& view, Dialogs& dialogs);

  // The handlers. They raise what fails; Handle runs them for the events.
  void FormCreate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void ListBox1Click();
  void RadioGroup1Click();

  // A control's click event (a radio group's when its selected item
  // changed): runs the control's handler, if it has one. An exception that
  // leaves the handler is shown in the standard error dialog, and Abort
  // there runs the abort action.
  void Click(ControlId control);

  // The texts of the language, in the window's order: caption, labels,
  // buttons, then the radio groups' captions and items.
  void ApplyTexts(Language language);

  const std::vector<std::string>& Entries() const { return entries_; }
  Preview& GetPreview() { return preview_; }

  // Where results are written: the program's own folder unless set.
  void SetOutputFolder(const std::filesystem::path& folder) { outputFolder_ = folder; }
  const std::filesystem::path& OutputFolder() const { return outputFolder_; }
  // What Abort in the error dialog does: end the program at once unless set.
  void SetAbortAction(std::function<void()> action) { abortAction_ = std::move(action); }
  // The progress bar's positions during the last save run, one per file.
  const std::vector<int>& ProgressOfLastRun() const { return progressOfLastRun_; }

private:
  void RunHandler(const std::function<void()>& handler);
  void SetEntries(std::vector<std::string> entries);
  void SaveEntries(const std::vector<size_t>& rows);
  std::string EntryPath(size_t row) const;

  WindowView& view_;
  Dialogs& dialogs_;
  std::vector<std::string> entries_;
  Preview preview_;
  std::filesystem::path outputFolder_;
  std::function<void()> abortAction_;
  std::vector<int> progressOfLastRun_;
};

}  // namespace talvik
