// The real Win32 window on the screen, with scripted dialogs, driven
// through its controls by messages, the keyboard's through the program's
// own message handling (IsDialogMessageW).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/program_state.h"
#include "app/win32/message_loop.h"
#include "app/win32/win32_window.h"
#include "tests/app/fake_dialogs.h"
#include "tests/app/save_scenario.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

// Steps through the window's controls, as a user takes them; each handles
// the messages it leads to.
void Pump(Win32Window& window);
void ClickControl(Win32Window& window, HWND control);
// A key pressed and let go where the focus is.
void PressKey(Win32Window& window, WPARAM key);
void SetEditText(Win32Window& window, ControlId edit, const std::string& text);
std::vector<std::string> ListEntries(const Win32Window& window);
// A mouse click on the list's entry.
void ClickListEntry(Win32Window& window, int index);

// The save script's steps on the window; the folder dialog answers from
// the dialogs.
class Win32Driver : public WindowDriver {
public:
  Win32Driver(Win32Window& window, FakeDialogs& dialogs) : window_(window), dialogs_(dialogs) {}
  void Search(const std::string& folder) override {
    dialogs_.folderAnswers.push_back(folder);
    ClickControl(window_, window_.ControlHandle(ControlId::Button1));
  }
  void SetEditText(ControlId edit, const std::string& text) override { testing::SetEditText(window_, edit, text); }
  void Choose(ControlId group, int index) override { ClickControl(window_, window_.RadioButton(group, index)); }
  std::vector<std::string> Entries() override { return ListEntries(window_); }
  void ClickEntry(int index) override { ClickListEntry(window_, index); }
  void Press(ControlId button) override { ClickControl(window_, window_.ControlHandle(button)); }

private:
  Win32Window& window_;
  FakeDialogs& dialogs_;
};

class Win32WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    SelectedFolder.clear();
    window = std::make_unique<Win32Window>(dialogs);
    window->Core().SetOutputFolder(output.Path());
    window->Core().SetAbortAction([this] { ++aborts; });
    ShowWindow(window->Handle(), SW_SHOWNORMAL);
    UpdateWindow(window->Handle());
    Pump();
  }

  HWND Handle(ControlId id) const { return window->ControlHandle(id); }
  void Pump() { testing::Pump(*window); }
  void PressKey(WPARAM key) { testing::PressKey(*window, key); }
  void Click(HWND control) { ClickControl(*window, control); }
  void Search(const std::string& folder) { Win32Driver(*window, dialogs).Search(folder); }
  std::vector<std::string> Entries() const { return ListEntries(*window); }
  void ClickEntry(int index) { ClickListEntry(*window, index); }
  void SetText(ControlId edit, const std::string& text) { SetEditText(*window, edit, text); }

  FakeDialogs dialogs;
  TempFolder output;
  std::unique_ptr<Win32Window> window;
  int aborts = 0;
};

std::string WindowText(HWND window);
std::string ClassName(HWND window);
// A control's rectangle in its parent's client area.
RECT RectInParent(HWND control);

}  // namespace talvik::testing
