/*
 * Fetches the thread's messages and offers each to the dialog manager before the usual translation
 * and dispatch, either until the quit message or until the queue is empty.
 */
#include "app/win32/message_loop.h"

namespace talvik {

namespace {

void Handle(HWND window, MSG& message) {
  if (window != nullptr && IsDialogMessageW(window, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop(HWND window) {
  MSG message;
  BOOL result;
  while ((result = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // GetMessageW answers -1 on an error, when the message holds nothing to handle.
    if (result == -1) return EXIT_FAILURE;
    Handle(window, message);
  }
  return static_cast<int>(message.wParam);
}

void HandleWaitingMessages(HWND window) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    Handle(window, message);
  }
}

}  // namespace talvik
