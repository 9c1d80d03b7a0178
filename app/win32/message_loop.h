// The message loop of the program's window: the dialog manager
// (IsDialogMessageW) takes the keyboard's Tab, arrow, Enter and Space keys
// first, as in a dialog.
#pragma once

#include <windows.h>

namespace talvik {

// Runs until the quit message; answers its exit code.
int RunMessageLoop(HWND window);
// Handles the messages waiting now (for tests and screenshots).
void HandleWaitingMessages(HWND window);

}  // namespace talvik
