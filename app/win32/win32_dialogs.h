// The real dialogs on Win32: the system's folder dialog, message boxes and
// the standard error dialog, captioned with the application title and
// modal over the window.
#pragma once

#include <windows.h>

#include "app/core/window_view.h"

namespace talvik {

class Win32Dialogs : public Dialogs {
public:
  void SetOwner(HWND owner) { owner_ = owner; }

  // IFileOpenDialog in its folder mode; COM must be initialised.
  std::optional<std::string> ChooseFolder() override;
  void ShowMessage(const std::string& text) override;
  // A task dialog with the buttons OK and Abort (Esc and closing mean OK).
  ErrorChoice ShowError(const std::string& text) override;

private:
  HWND owner_ = nullptr;
};

}  // namespace talvik
