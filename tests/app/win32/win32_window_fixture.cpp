/*
 * Reads windows back as UTF-8 text and parent coordinates, and plays the user's clicks, keys and
 * typing as window messages. Input that has to pass through the message loop is posted and then
 * pumped, so that its effects are complete when the helper returns. SetEditText alone does not
 * pump.
 */
#include "tests/app/win32/win32_window_fixture.h"

#include "app/win32/utf16.h"

namespace talvik::testing {

std::string WindowText(HWND window) {
  // One character more than the length leaves room for the terminating null, and the resize to the
  // copied count drops it again. An empty caption gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return Utf8(text);
}

std::string ClassName(HWND window) {
  wchar_t name[256];
  const int length = GetClassNameW(window, name, 256);
  // On failure the length is 0 and the buffer is unset, so nothing is read from it.
  return Utf8(std::wstring(name, static_cast<size_t>(length > 0 ? length : 0)));
}

RECT RectInParent(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  // The rectangle is converted as two points, left-top and right-bottom, hence the count of 2.
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void Pump(Win32Window& window) { HandleWaitingMessages(window.Handle()); }

void ClickControl(Win32Window& window, HWND control) {
  SendMessageW(control, BM_CLICK, 0, 0);
  Pump(window);
}

void PressKey(Win32Window& window, WPARAM key) {
  // Posted rather than sent, so that the message loop sees the key before the control does. The
  // focus is asked for again before the release, because the press may have moved it, as Tab does.
  PostMessageW(GetFocus(), WM_KEYDOWN, key, 1);
  Pump(window);
  // Bit 30 says that the key was down before, bit 31 that it is being released; the 1 is the
  // repeat count.
  PostMessageW(GetFocus(), WM_KEYUP, key, 1 | (1u << 30) | (1u << 31));
  Pump(window);
}

void SetEditText(Win32Window& window, ControlId edit, const std::string& text) {
  SetWindowTextW(window.ControlHandle(edit), Utf16(text).c_str());
}

std::vector<std::string> ListEntries(const Win32Window& window) {
  HWND list = window.ControlHandle(ControlId::ListBox1);
  std::vector<std::string> entries;
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  for (WPARAM i = 0; i < static_cast<WPARAM>(count); ++i) {
    std::wstring text(static_cast<size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
    entries.push_back(Utf8(text));
  }
  return entries;
}

void ClickListEntry(Win32Window& window, int index) {
  HWND list = window.ControlHandle(ControlId::ListBox1);
  // Scrolls the entry into view first, as a click outside the visible part would miss it.
  SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
  RECT item;
  SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  // The middle of the entry: one spanning 0 to 100 across and 16 to 32 down is clicked at (50,
  // 24).
  const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(list, WM_LBUTTONUP, 0, at);
  Pump(window);
}

}  // namespace talvik::testing
