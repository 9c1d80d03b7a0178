// The window on Win32: a window class and its window procedure, the
// controls created from the control table with CreateWindowExW, scaled for
// the monitor's resolution, in the system's GUI font; WM_COMMAND goes to the
// core's handlers, and the core reaches the controls through the view.
#pragma once

#include <windows.h>

#include <array>
#include <map>
#include <vector>

#include "app/core/form1.h"

namespace talvik {

class Win32Window : public WindowView {
public:
  // Creates the window, hidden, with its controls, and runs FormCreate. The
  // dialogs must outlive the window.
  explicit Win32Window(Dialogs& dialogs);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  HWND Handle() const { return window_; }
  // The control of the table's row (the window itself for Form1).
  HWND ControlHandle(ControlId id) const;
  // A radio group's button.
  HWND RadioButton(ControlId group, int index) const;
  Form1& Core() { return form_; }
  int Dpi() const { return dpi_; }
  // Ends the message loop when the window is destroyed (the program's window).
  void QuitOnDestroy() { quitOnDestroy_ = true; }

  // WindowView
  std::string Text(ControlId edit) const override;
  int ItemIndex(ControlId control) const override;
  void SetCaption(ControlId control, const std::string& text) override;
  void SetItemText(ControlId group, int index, const std::string& text) override;
  void SetListEntries(const std::vector<std::string>& entries) override;
  void PreviewChanged() override;
  DesignRect ClientRect() const override;
  std::unique_ptr<ProgressBar> CreateProgressBar(const DesignRect& rect) override;

private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int code);
  void OnRadioClicked(ControlId group);
  LRESULT DefaultButtonId() const;
  void OnDpiChanged(int dpi, const RECT& suggested);

  void CreateControls();
  HWND CreateControl(ControlId id, const wchar_t* className, DWORD style, DWORD exStyle);
  // Puts every control where the table says, at the window's resolution.
  void LayOut();
  void FitLabel(ControlId label);
  void UpdateTabStops(ControlId group);
  void UseFont(HFONT font);
  static size_t GroupIndex(ControlId group);

  Form1 form_;
  HWND window_ = nullptr;
  std::map<ControlId, HWND> controls_;
  std::array<std::vector<HWND>, 3> radioButtons_;
  std::array<int, 3> lastItemIndex_{};
  HFONT font_ = nullptr;
  int dpi_ = 96;
  bool quitOnDestroy_ = false;
};

}  // namespace talvik
