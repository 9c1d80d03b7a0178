/*
 * Implements the core's dialogs with system windows owned by owner_, turning UTF-8 into UTF-16 on
 * the way in and a chosen path back on the way out. The error dialog prefers a task dialog and
 * falls back to a message box, and both answers are mapped to the same ErrorChoice values.
 */
#include "app/win32/win32_dialogs.h"

#include <windows.h>

#include <commctrl.h>
#include <shobjidl.h>

#include <stdexcept>

#include "app/core/ui_texts.h"
#include "app/win32/utf16.h"

namespace talvik {

namespace {

const std::wstring& Title() {
  static const std::wstring title = Utf16(kApplicationTitle);
  return title;
}

// Releases the COM object at the end of the scope, which covers the early returns in ChooseFolder.
// It must not be copied, or the same reference would be released twice.
template <typename Interface>
struct Released {
  Interface* pointer = nullptr;
  ~Released() {
    if (pointer != nullptr) pointer->Release();
  }
};

}  // namespace

std::optional<std::string> Win32Dialogs::ChooseFolder() {
  Released<IFileOpenDialog> dialog;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.pointer))))
    throw std::runtime_error("The folder dialog cannot be opened");
  FILEOPENDIALOGOPTIONS options = 0;
  dialog.pointer->GetOptions(&options);
  // The dialog's default options are kept and extended. Restricting the choice to the file system
  // is what lets the item give a SIGDN_FILESYSPATH below.
  dialog.pointer->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  if (FAILED(dialog.pointer->Show(owner_))) return std::nullopt;  // cancelled
  Released<IShellItem> item;
  if (FAILED(dialog.pointer->GetResult(&item.pointer))) return std::nullopt;
  PWSTR path = nullptr;
  if (FAILED(item.pointer->GetDisplayName(SIGDN_FILESYSPATH, &path))) return std::nullopt;
  // The shell allocated the path, so it is copied into a string before being freed.
  std::string folder = Utf8(path);
  CoTaskMemFree(path);
  return folder;
}

void Win32Dialogs::ShowMessage(const std::string& text) {
  MessageBoxW(owner_, Utf16(text).c_str(), Title().c_str(), MB_OK | MB_ICONINFORMATION);
}

Dialogs::ErrorChoice Win32Dialogs::ShowError(const std::string& text) {
  const std::wstring content = Utf16(text);
  // From the common controls of version 6, which the manifest asks for.
  using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  // The function is looked up at each call, and only in a comctl32.dll that is already loaded.
  const auto taskDialog = reinterpret_cast<TaskDialogFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"comctl32.dll"), "TaskDialogIndirect")));
  if (taskDialog == nullptr) {
    // Without them a message box's Cancel stands for Abort.
    const int answer = MessageBoxW(owner_, content.c_str(), Title().c_str(), MB_OKCANCEL | MB_ICONERROR);
    return answer == IDCANCEL ? ErrorChoice::Abort : ErrorChoice::Ok;
  }
  // The common buttons include no Abort, so it is added as a custom button whose identifier comes
  // back in pressed.
  const TASKDIALOG_BUTTON abort = {IDABORT, L"Abort"};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = owner_;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = Title().c_str();
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszContent = content.c_str();
  config.cButtons = 1;
  config.pButtons = &abort;
  config.nDefaultButton = IDOK;
  int pressed = IDOK;
  // A task dialog that could not be shown counts as OK, as do Esc and closing, which report
  // IDCANCEL.
  if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return ErrorChoice::Ok;
  return pressed == IDABORT ? ErrorChoice::Abort : ErrorChoice::Ok;
}

}  // namespace talvik
