/*
 * Joins the native window and its controls to the core's form_. WindowProcedure finds the object
 * through the window's user data and passes messages to HandleMessage; commands are translated to
 * a ControlId and reach the core as Click. In the other direction the core reads and changes the
 * controls through the WindowView methods. The constructor builds in a fixed order: window,
 * resolution, font, controls, texts, layout and then FormCreate. A change of resolution replaces
 * the font and lays the controls out again.
 */
#include "app/win32/win32_window.h"

#include <commctrl.h>

#include "app/win32/dpi.h"
#include "app/win32/utf16.h"
#include "app/win32/win32_controls.h"
#include "app/win32/win32_preview.h"

namespace talvik {

namespace {

constexpr const wchar_t* kWindowClassName = L"TalvikForm1";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW;

// The procedure comes as a parameter because WindowProcedure is private to the class.
void RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  // The class is registered once per process; later windows find it here.
  if (GetClassInfoExW(GetModuleHandleW(nullptr), kWindowClassName, &windowClass)) return;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadIconW(windowClass.hInstance, L"IDI_ICON1");
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour given in place of a brush must be its index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClassName;
  RegisterClassExW(&windowClass);
}

std::wstring WindowText(HWND window) {
  // One extra character leaves room for the terminating null; the text is then cut to the count
  // really copied, so an empty caption gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The bar stays above the other controls and is drawn at once at each
// position, since the run keeps the thread from painting.
class Win32ProgressBar : public ProgressBar {
public:
  Win32ProgressBar(HWND parent, const RECT& rect) {
    bar_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Raises the bar to the top of its siblings; the zeros are ignored because of the two flags.
    SetWindowPos(bar_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SendMessageW(bar_, PBM_SETRANGE32, 0, kProgressMaximum);
    SendMessageW(bar_, PBM_SETPOS, 0, 0);
    UpdateWindow(bar_);
  }
  ~Win32ProgressBar() override { DestroyWindow(bar_); }
  void SetPosition(int position) override {
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    // UpdateWindow sends the paint message directly, without waiting for the message loop.
    UpdateWindow(bar_);
  }

private:
  HWND bar_ = nullptr;
};

}  // namespace

// form_ is the first member, built before the window and the control maps exist, so its
// constructor must not call back into the view.
Win32Window::Win32Window(Dialogs& dialogs) : form_(*this, dialogs) {
  RegisterWindowClass(WindowProcedure);
  const DesignRect place = ControlOf(ControlId::Form1).rect;
  // The style lacks WS_VISIBLE, so the window stays hidden. The table's numbers go in unscaled, as
  // the resolution can be asked only of an existing window.
  window_ = CreateWindowExW(0, kWindowClassName, L"", kWindowStyle, place.left, place.top, place.width, place.height,
                            nullptr, nullptr, GetModuleHandleW(nullptr), this);
  dpi_ = DpiOfWindow(window_);
  font_ = CreateGuiFont(dpi_);
  CreateControls();
  form_.ApplyTexts(kHungarian);
  LayOut();
  form_.FormCreate();
}

Win32Window::~Win32Window() {
  // window_ is already null if the window was closed earlier, since WM_NCDESTROY clears it.
  if (window_ != nullptr) {
    // With the slot cleared, messages sent during DestroyWindow go to the default procedure and
    // not to an object being taken apart. No quit message is posted on this path.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  // Deleted last, when the controls that drew with it are gone.
  DeleteObject(font_);
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages that come before WM_NCCREATE or after the slot is cleared have no object to go to.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // CreateWindowExW sends messages before it returns, so the handle is stored here for handlers
  // that run during construction.
  self->window_ = window;
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT Win32Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    // The dialog manager asks this when Enter is pressed.
    case DM_GETDEFID:
      return DefaultButtonId();
    case WM_DPICHANGED:
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_DESTROY:
      if (quitOnDestroy_) PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      // The handle is copied because window_ is cleared before the default procedure needs it.
      HWND window = window_;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_ = nullptr;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void Win32Window::OnCommand(int id, int code) {
  const std::optional<ControlId> control = ControlOfCommandId(id);
  // Commands from identifiers that belong to no control are ignored.
  if (!control) return;
  switch (ControlOf(*control).kind) {
    case ControlKind::Button:
      if (code == BN_CLICKED) form_.Click(*control);
      break;
    case ControlKind::ListBox:
      // Other notifications, such as gaining the focus, do not reach the core.
      if (code == LBN_SELCHANGE) form_.Click(*control);
      break;
    case ControlKind::RadioGroup:
      if (code == BN_CLICKED) OnRadioClicked(*control);
      break;
    default:
      break;
  }
}

// A group's click event comes when its selected item changed, by a click
// or by an arrow key.
void Win32Window::OnRadioClicked(ControlId group) {
  UpdateTabStops(group);
  const int index = ItemIndex(group);
  int& last = lastItemIndex_[GroupIndex(group)];
  // With item 0 recorded, another click on item 0 stops here, while item 2 is recorded and passed
  // on. The new index is stored before Click, so a handler that leads back here sees it as
  // current.
  if (index == last) return;
  last = index;
  form_.Click(group);
}

// Enter presses the push button that has the focus, as in a dialog.
LRESULT Win32Window::DefaultButtonId() const {
  HWND focus = GetFocus();
  // The null test matters because ControlHandle also answers null for a control it does not find,
  // which would match a missing focus.
  for (ControlId button : {ControlId::Button1, ControlId::Button2, ControlId::Button3})
    if (focus != nullptr && focus == ControlHandle(button)) return MAKELRESULT(CommandIdOf(button), DC_HASDEFID);
  return 0;
}

void Win32Window::OnDpiChanged(int dpi, const RECT& suggested) {
  dpi_ = dpi;
  HFONT old = font_;
  font_ = CreateGuiFont(dpi_);
  // The controls hold only the font's handle, so they must get the new font before the old one is
  // deleted.
  UseFont(font_);
  DeleteObject(old);
  // The system's suggested rectangle is taken as it is; the layout follows, once the new size and
  // dpi_ are both in place.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  LayOut();
}

HWND Win32Window::ControlHandle(ControlId id) const {
  if (id == ControlId::Form1) return window_;
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

HWND Win32Window::RadioButton(ControlId group, int index) const {
  const std::vector<HWND>& buttons = radioButtons_.at(GroupIndex(group));
  // An index out of range, -1 included, gives null, whereas a group outside the array makes at()
  // throw.
  return index >= 0 && static_cast<size_t>(index) < buttons.size() ? buttons[static_cast<size_t>(index)] : nullptr;
}

std::string Win32Window::Text(ControlId edit) const { return Utf8(WindowText(ControlHandle(edit))); }

// Answers the selected position, or -1 when nothing is selected; for a radio group that is the
// first checked button.
int Win32Window::ItemIndex(ControlId control) const {
  if (control == ControlId::ListBox1) {
    const LRESULT selected = SendMessageW(ControlHandle(control), LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
  }
  const std::vector<HWND>& buttons = radioButtons_.at(GroupIndex(control));
  for (size_t i = 0; i < buttons.size(); ++i)
    if (SendMessageW(buttons[i], BM_GETCHECK, 0, 0) == BST_CHECKED) return static_cast<int>(i);
  return -1;
}

void Win32Window::SetCaption(ControlId control, const std::string& text) {
  SetWindowTextW(ControlHandle(control), Utf16(text).c_str());
  // Runs after the new text is set, and for labels only.
  if (ControlOf(control).kind == ControlKind::Label) FitLabel(control);
}

void Win32Window::SetItemText(ControlId group, int index, const std::string& text) {
  SetWindowTextW(RadioButton(group, index), Utf16(text).c_str());
}

void Win32Window::SetListEntries(const std::vector<std::string>& entries) {
  HWND list = ControlHandle(ControlId::ListBox1);
  // Drawing is switched off while the list is refilled, so it does not flicker with each entry.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  // SendMessageW returns only after the list box has taken the entry, so the temporary string
  // lives long enough.
  for (const std::string& entry : entries)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Utf16(entry).c_str()));
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  // Switching drawing on again repaints nothing by itself.
  InvalidateRect(list, nullptr, TRUE);
}

void Win32Window::PreviewChanged() { RedrawPreview(ControlHandle(ControlId::Image1)); }

DesignRect Win32Window::ClientRect() const {
  RECT client;
  GetClientRect(window_, &client);
  // The reverse of Scaled: a client width of 900 at 144 dpi is 600 in design units. Rounding can
  // make the way back differ by a pixel.
  return {0, 0, MulDiv(client.right, kDesignDpi, dpi_), MulDiv(client.bottom, kDesignDpi, dpi_)};
}

std::unique_ptr<ProgressBar> Win32Window::CreateProgressBar(const DesignRect& rect) {
  // The caller owns the bar, and releasing it removes the bar from the window.
  return std::make_unique<Win32ProgressBar>(window_, ScaledRect(rect, dpi_));
}

}  // namespace talvik
