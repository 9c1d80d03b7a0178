// talvik.exe: the program's window on Windows.
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include "app/win32/message_loop.h"
#include "app/win32/win32_dialogs.h"
#include "app/win32/win32_window.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
  // The folder dialog is a COM object of this thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  int status;
  {
    // This inner scope destroys the window, then the dialogs it refers to, before COM is shut
    // down.
    talvik::Win32Dialogs dialogs;
    talvik::Win32Window window(dialogs);
    dialogs.SetOwner(window.Handle());
    // Without this, destroying the window would post no quit message and the loop would keep
    // waiting.
    window.QuitOnDestroy();
    ShowWindow(window.Handle(), show);
    UpdateWindow(window.Handle());
    status = talvik::RunMessageLoop(window.Handle());
  }
  // S_FALSE counts as success too and needs its own CoUninitialize.
  if (SUCCEEDED(com)) CoUninitialize();
  return status;
}
