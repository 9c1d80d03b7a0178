// Creation and placement of the window's controls from the control table,
// in the order of the keyboard: the dialog manager (IsDialogMessageW) moves
// Tab through the controls in the order they were created and the arrow
// keys within a group, from a control marked WS_GROUP to the next.
#include <windows.h>

#include <commctrl.h>

#include "app/win32/dpi.h"
#include "app/win32/utf16.h"
#include "app/win32/win32_controls.h"
#include "app/win32/win32_preview.h"
#include "app/win32/win32_window.h"

namespace talvik {

namespace {

// Plain controls take the ids 100 + row and radio buttons those from 1000 up, so
// ControlOfCommandId tells them apart by size alone. This holds for a table of up to 900 rows.
constexpr int kFirstCommandId = 100;
constexpr int kFirstRadioCommandId = 1000;
// A group may hold ten buttons at most: an eleventh would take the first id of the next row.
constexpr int kRadioIdsPerGroup = 10;

int RowOf(ControlId id) { return static_cast<int>(id); }

}  // namespace

int CommandIdOf(ControlId id) { return kFirstCommandId + RowOf(id); }

int RadioCommandId(ControlId group, int index) {
  return kFirstRadioCommandId + RowOf(group) * kRadioIdsPerGroup + index;
}

// Undoes both numberings; a radio button's id leads to its group. The third button of a group in
// row 7 has id 1000 + 7 * 10 + 2 = 1072, and 100 + 72 / 10 = 107 gives row 7 again. Ids outside
// the table, such as the dialog manager's IDOK and IDCANCEL (1 and 2), give nullopt.
std::optional<ControlId> ControlOfCommandId(int id) {
  const int rows = static_cast<int>(ControlTable().size());
  if (id >= kFirstRadioCommandId) id = kFirstCommandId + (id - kFirstRadioCommandId) / kRadioIdsPerGroup;
  const int row = id - kFirstCommandId;
  if (row < 0 || row >= rows) return std::nullopt;
  return static_cast<ControlId>(row);
}

// The radio groups' ids must follow each other from RadioGroup1 on; an id before it would wrap to
// a huge index.
size_t Win32Window::GroupIndex(ControlId group) {
  return static_cast<size_t>(RowOf(group) - RowOf(ControlId::RadioGroup1));
}

// The control starts with no size and no text; LayOut places it later. For a child window the menu
// argument carries the command id.
HWND Win32Window::CreateControl(ControlId id, const wchar_t* className, DWORD style, DWORD exStyle) {
  HWND control = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, window_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(CommandIdOf(id))),
                                 GetModuleHandleW(nullptr), nullptr);
  controls_[id] = control;
  return control;
}

// The controls that take the keyboard come first, in their tab order; each
// is a group of its own, except a radio group's buttons, which form one.
void Win32Window::CreateControls() {
  for (ControlId id : TabOrder()) {
    const ControlSpec& spec = ControlOf(id);
    switch (spec.kind) {
      case ControlKind::Edit: {
        HWND edit = CreateControl(id, L"Edit", WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL | (spec.digitsOnly ? ES_NUMBER : 0),
                                  WS_EX_CLIENTEDGE);
        if (!spec.digitsOnly) SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);  // no length limit
        SetWindowTextW(edit, Utf16(ControlText(id, kHungarian)).c_str());
        break;
      }
      case ControlKind::Button:
        CreateControl(id, L"Button", WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0);
        SetWindowTextW(ControlHandle(id), Utf16(ControlText(id, kHungarian)).c_str());
        break;
      case ControlKind::ListBox:
        CreateControl(id, L"ListBox", WS_TABSTOP | WS_GROUP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                      WS_EX_CLIENTEDGE);
        break;
      case ControlKind::RadioGroup: {
        CreateControl(id, L"Button", WS_GROUP | BS_GROUPBOX, 0);
        std::vector<HWND>& buttons = radioButtons_[GroupIndex(id)];
        const std::vector<std::string> items = RadioItems(id, kHungarian);
        for (size_t i = 0; i < items.size(); ++i) {
          // The first button opens the group and the rest join it. BS_AUTORADIOBUTTON clears the
          // other buttons of its group on a click, so WS_GROUP on a later button would let two be
          // checked at once.
          const DWORD first = i == 0 ? WS_GROUP : 0;
          buttons.push_back(CreateWindowExW(0, L"Button", Utf16(items[i]).c_str(),
                                            WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON | first, 0, 0, 0, 0, window_,
                                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(RadioCommandId(id, static_cast<int>(i)))),
                                            GetModuleHandleW(nullptr), nullptr));
        }
        const int selected = InitialItemIndex(id);
        // at() throws when the initial index names no button, -1 included. BM_SETCHECK sends no
        // click notification, so lastItemIndex_ is set by hand.
        SendMessageW(buttons.at(static_cast<size_t>(selected)), BM_SETCHECK, BST_CHECKED, 0);
        lastItemIndex_[GroupIndex(id)] = selected;
        UpdateTabStops(id);
        break;
      }
      default:
        break;
    }
  }
  for (const ControlSpec& spec : ControlTable()) {
    // WS_GROUP on the label ends the group created before it, so a radio group's arrow keys do not
    // run on into it. SS_NOPREFIX matches DT_NOPREFIX in FitLabel: an ampersand is shown and
    // measured as a character.
    if (spec.kind == ControlKind::Label) CreateControl(spec.id, L"Static", WS_GROUP | SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0);
    if (spec.kind == ControlKind::Image)
      controls_[spec.id] = CreatePreviewWindow(window_, CommandIdOf(spec.id), form_.GetPreview());
  }
  UseFont(font_);
}

// The controls do not own the font, so it must outlive their use of it. FitLabel measures with
// font_, which has to be this same font when the labels are fitted.
void Win32Window::UseFont(HFONT font) {
  for (const auto& [id, control] : controls_) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const std::vector<HWND>& buttons : radioButtons_)
    for (HWND button : buttons) SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// Only the checked button of a group is a tab stop, so Tab enters the
// group on its choice.
void Win32Window::UpdateTabStops(ControlId group) {
  const int checked = ItemIndex(group);
  const std::vector<HWND>& buttons = radioButtons_[GroupIndex(group)];
  for (size_t i = 0; i < buttons.size(); ++i) {
    const LONG_PTR style = GetWindowLongPtrW(buttons[i], GWL_STYLE);
    // With nothing checked (an index below 0) the first button takes the stop, so Tab can still
    // reach the group.
    const bool stop = static_cast<int>(i) == (checked < 0 ? 0 : checked);
    SetWindowLongPtrW(buttons[i], GWL_STYLE, stop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP)));
  }
}

void Win32Window::LayOut() {
  const RECT client = ScaledRect({0, 0, ControlOf(ControlId::Form1).rect.width, ControlOf(ControlId::Form1).rect.height}, dpi_);
  const RECT outer = WindowRectForClient(client, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                                         static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)), dpi_);
  const DesignRect place = ControlOf(ControlId::Form1).rect;
  RECT current;
  GetWindowRect(window_, &current);
  // A window that is not visible goes to its design place; one on screen keeps its position and
  // only changes size.
  const bool first = !IsWindowVisible(window_);
  SetWindowPos(window_, nullptr, first ? Scaled(place.left, dpi_) : current.left,
               first ? Scaled(place.top, dpi_) : current.top, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  for (const ControlSpec& spec : ControlTable()) {
    if (spec.kind == ControlKind::Form) continue;
    const RECT r = ScaledRect(spec.rect, dpi_);
    // SWP_NOZORDER also protects the tab order, which is the children's z-order: without it the
    // null argument would mean HWND_TOP and bring each control to the front.
    SetWindowPos(ControlHandle(spec.id), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (spec.kind == ControlKind::Label) FitLabel(spec.id);
    if (spec.kind != ControlKind::RadioGroup) continue;
    const std::vector<HWND>& buttons = radioButtons_[GroupIndex(spec.id)];
    for (size_t i = 0; i < buttons.size(); ++i) {
      const DesignRect b = RadioButtonRect(spec.rect, static_cast<int>(i), static_cast<int>(buttons.size()));
      // RadioButtonRect counts from the frame's corner, but the buttons are children of window_,
      // so a button 8 units inside a frame at 200 is placed from 208.
      const RECT br = ScaledRect({spec.rect.left + b.left, spec.rect.top + b.top, b.width, b.height}, dpi_);
      SetWindowPos(buttons[i], nullptr, br.left, br.top, br.right - br.left, br.bottom - br.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
}

// A label is as wide as its text, at its place and height.
void Win32Window::FitLabel(ControlId label) {
  HWND control = ControlHandle(label);
  const std::wstring text = Utf16(Text(label));
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, font_);
  RECT extent{};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &extent, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  const RECT r = ScaledRect(ControlOf(label).rect, dpi_);
  // The extent starts at 0, so its right edge is the width, already in pixels and not scaled
  // again.
  SetWindowPos(control, nullptr, r.left, r.top, extent.right, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace talvik
