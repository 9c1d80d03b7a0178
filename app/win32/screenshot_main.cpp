// Shows talvik.exe's window and saves pictures of it, frame and caption
// included, in each language as PNG through the program's own writer:
// FOLDER/window-windows-hu.png and FOLDER/window-windows-en.png.
#include <windows.h>

#include <commctrl.h>

#include <iostream>
#include <string>

#include "app/core/screenshot_png.h"
#include "app/win32/message_loop.h"
#include "app/win32/win32_dialogs.h"
#include "app/win32/win32_window.h"
#include "platform/command_line.h"

namespace {

// Handles waiting messages in 20 rounds with 10 ms of sleep after each, about 200 ms in all, so
// that messages arriving between the rounds are handled before a picture is taken.
void Settle(HWND window) {
  for (int i = 0; i < 20; ++i) {
    talvik::HandleWaitingMessages(window);
    Sleep(10);
  }
}

void SaveWindowPng(HWND window, const std::string& path) {
  RECT outer;
  GetWindowRect(window, &outer);
  const int width = outer.right - outer.left, height = outer.bottom - outer.top;
  BITMAPINFO info{};
  // The negative height orders the rows from the top down, matching the positive stride handed to
  // the PNG writer. At 32 bits a row is exactly width * 4 bytes, with no padding.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  // The window's own device context starts at the outer corner, frame included, so its size agrees
  // with GetWindowRect.
  HDC source = GetWindowDC(window);
  HBITMAP shot = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC memory = CreateCompatibleDC(source);
  HGDIOBJ old = SelectObject(memory, shot);
  BitBlt(memory, 0, 0, width, height, source, 0, 0, SRCCOPY);
  // GDI may still hold the copy in its batch; it must be finished before the bits are read
  // directly.
  GdiFlush();
  talvik::SaveScreenshotPng(static_cast<const uint8_t*>(bits), width, height, static_cast<ptrdiff_t>(width) * 4, path);
  // The bitmap has to leave the memory context before it can be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(shot);
  ReleaseDC(window, source);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments = talvik::CommandLineArguments(argc, argv);
  const std::string folder = arguments.empty() ? "docs" : arguments[0];
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  talvik::Win32Dialogs dialogs;
  talvik::Win32Window window(dialogs);
  ShowWindow(window.Handle(), SW_SHOWNORMAL);
  Settle(window.Handle());
  SaveWindowPng(window.Handle(), folder + "/window-windows-hu.png");
  window.Core().Click(talvik::ControlId::Button3);  // as the button does, without taking the focus
  Settle(window.Handle());
  SaveWindowPng(window.Handle(), folder + "/window-windows-en.png");
  std::cout << "Saved " << folder << "/window-windows-hu.png and " << folder << "/window-windows-en.png\n";
  return 0;
}
