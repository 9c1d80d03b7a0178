// What the window's core asks of a front-end: the controls' state, the
// texts, the list, the preview, the progress bar and the modal dialogs.
// Texts are UTF-8; sizes are 96-pixels-per-inch design pixels.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/control_table.h"

namespace talvik {

// A progress bar shown while it lives.
class ProgressBar {
public:
  virtual ~ProgressBar() = default;
  // Shows the position at once, although the run keeps the thread busy.
  virtual void SetPosition(int position) = 0;
};

class WindowView {
public:
  virtual ~WindowView() = default;

  // An edit's text.
  virtual std::string Text(ControlId edit) const = 0;
  // The selected item of a radio group or of the list, -1 when none.
  virtual int ItemIndex(ControlId control) const = 0;

  // The caption of the window, a label, a button or a radio group.
  virtual void SetCaption(ControlId control, const std::string& text) = 0;
  // A radio group item's text, replaced in place.
  virtual void SetItemText(ControlId group, int index, const std::string& text) = 0;

  // Replaces the list's entries; no entry is selected afterwards.
  virtual void SetListEntries(const std::vector<std::string>& entries) = 0;
  // The preview's picture or settings changed: it is drawn again.
  virtual void PreviewChanged() = 0;

  // The window's client area now.
  virtual DesignRect ClientRect() const = 0;
  // A progress bar on the window, from 0 to kProgressMaximum, at position 0.
  virtual std::unique_ptr<ProgressBar> CreateProgressBar(const DesignRect& rect) = 0;
};

// The modal dialogs; their caption is the application title.
class Dialogs {
public:
  enum class ErrorChoice { Ok, Abort };

  virtual ~Dialogs() = default;
  // The chosen folder's full path, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseFolder() = 0;
  // A message with an OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // The standard error dialog (OK and Abort).
  virtual ErrorChoice ShowError(const std::string& text) = 0;
};

}  // namespace talvik
