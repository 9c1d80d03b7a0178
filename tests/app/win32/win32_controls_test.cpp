// The window's controls as the table describes them, and the keyboard.
#include <windows.h>

#include <commctrl.h>

#include "app/win32/dpi.h"
#include "tests/app/win32/win32_window_fixture.h"

namespace talvik::testing {
namespace {

// Compares a live Win32 window with the control table and then works it by keyboard.
// ExpectControlsOfTheTable walks the table, asks Windows for each control's class, style, text and
// place, and compares them with the table's values scaled to the window's resolution. It runs
// again after each language switch, because captions and label widths change with the language.
// The other tests send window messages or key presses and read back focus, choices and texts. This
// helper gives the window class expected for a kind of control.
const char* ClassOfKind(ControlKind kind) {
  switch (kind) {
    case ControlKind::Form: return "TalvikForm1";
    case ControlKind::Label: return "Static";
    case ControlKind::Edit: return "Edit";
    case ControlKind::Button:
    case ControlKind::RadioGroup: return "Button";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::Image: return "TalvikImage";
  }
  return "";
}

int TextWidth(HWND control) {
  const std::wstring text = [&] {
    // One more for the closing null. The resize below cuts the string to what was really copied,
    // as the length call may answer too much.
    std::wstring t(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    t.resize(static_cast<size_t>(GetWindowTextW(control, t.data(), static_cast<int>(t.size()))));
    return t;
  }();
  HDC dc = GetDC(control);
  // A fresh device context has the system font, so the control's own font must be selected or the
  // width would be that of other glyphs. The old font goes back before the release.
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return extent.cx;
}

// Every control's class, place, size and caption, the labels as wide as
// their texts, and the radio buttons' places and items.
void ExpectControlsOfTheTable(Win32Window& window, Language language) {
  const int dpi = window.Dpi();
  for (const ControlSpec& spec : ControlTable()) {
    SCOPED_TRACE(spec.name);
    HWND control = window.ControlHandle(spec.id);
    // ASSERT leaves only this helper, not the test that called it, so the caller goes on after a
    // missing control.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassName(control), ClassOfKind(spec.kind));
    if (spec.kind == ControlKind::RadioGroup) {
      // Group boxes and radio buttons share the class "Button" with push buttons; only the type
      // bits of the style tell them apart.
      EXPECT_EQ(GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK, BS_GROUPBOX);
      const std::vector<std::string> items = RadioItems(spec.id, language);
      for (size_t i = 0; i < items.size(); ++i) {
        HWND button = window.RadioButton(spec.id, static_cast<int>(i));
        EXPECT_EQ(WindowText(button), items[i]);
        EXPECT_EQ(GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK, BS_AUTORADIOBUTTON);
        const DesignRect b = RadioButtonRect(spec.rect, static_cast<int>(i), static_cast<int>(items.size()));
        // The button's place is relative to its group, so the group's corner is added first and
        // the sum is scaled once. Scaling the parts separately could round to another pixel.
        const RECT expected = ScaledRect({spec.rect.left + b.left, spec.rect.top + b.top, b.width, b.height}, dpi);
        const RECT placed = RectInParent(button);
        EXPECT_TRUE(EqualRect(&expected, &placed) != 0) << i;
      }
    }
    EXPECT_EQ(WindowText(control), ControlText(spec.id, language));
    const RECT expected = ScaledRect(spec.rect, dpi);
    // For the form, the table gives the size of the client area but the position of the outer
    // window, so the two are checked against different rectangles.
    if (spec.kind == ControlKind::Form) {
      RECT client, outer;
      GetClientRect(control, &client);
      GetWindowRect(control, &outer);
      EXPECT_EQ(client.right, expected.right - expected.left);
      EXPECT_EQ(client.bottom, expected.bottom - expected.top);
      EXPECT_EQ(outer.left, expected.left);
      EXPECT_EQ(outer.top, expected.top);
      continue;
    }
    const RECT placed = RectInParent(control);
    EXPECT_EQ(placed.left, expected.left);
    EXPECT_EQ(placed.top, expected.top);
    EXPECT_EQ(placed.bottom, expected.bottom);
    if (spec.kind == ControlKind::Label) {
      // A label's right edge is not compared with the table: its width follows its text, which
      // must not be cut off in either language.
      EXPECT_GE(placed.right - placed.left, TextWidth(control));
      EXPECT_EQ(GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK, SS_LEFTNOWORDWRAP);
      // An empty caption would measure 0 and pass the check against the text width, so the label
      // must also have some width.
      EXPECT_GT(placed.right - placed.left, 0);
    } else {
      EXPECT_EQ(placed.right, expected.right);
    }
  }
}

TEST_F(Win32WindowTest, ControlsAreThoseOfTheTableInBothLanguages) {
  EXPECT_EQ(LanguageFlag, 0);
  ExpectControlsOfTheTable(*window, kHungarian);
  Click(Handle(ControlId::Button3));
  EXPECT_EQ(LanguageFlag, 1);
  ExpectControlsOfTheTable(*window, kEnglish);
  Click(Handle(ControlId::Button3));
  ExpectControlsOfTheTable(*window, kHungarian);
  // The depth group reaches past the client area's right edge.
  RECT client;
  GetClientRect(window->Handle(), &client);
  EXPECT_GT(RectInParent(Handle(ControlId::RadioGroup3)).right, client.right);
  // Two language switches must leave the starting choices alone: .PNG, only the selected one, and
  // Auto.
  EXPECT_EQ(window->ItemIndex(ControlId::RadioGroup1), 2);
  EXPECT_EQ(window->ItemIndex(ControlId::RadioGroup2), 0);
  EXPECT_EQ(window->ItemIndex(ControlId::RadioGroup3), 2);
}

// At 144 pixels per inch every place and size is one and a half times the
// table's.
TEST_F(Win32WindowTest, AMonitorOfAnotherResolutionScalesTheTable) {
  RECT outer;
  GetWindowRect(window->Handle(), &outer);
  constexpr int kDpi = 144;
  // The message carries the new resolution in both halves of wParam and a suggested window
  // rectangle in lParam; the present rectangle is passed. SendMessageW returns after the handler
  // is done, so the places can be read at once.
  SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(kDpi, kDpi), reinterpret_cast<LPARAM>(&outer));
  EXPECT_EQ(window->Dpi(), kDpi);
  const RECT list = RectInParent(Handle(ControlId::ListBox1));
  EXPECT_EQ(list.left, 12);
  EXPECT_EQ(list.top, 278);  // 277.5, rounded
  EXPECT_EQ(list.right - list.left, 317);
  EXPECT_EQ(list.bottom - list.top, 408);
  const RECT radio = RectInParent(window->RadioButton(ControlId::RadioGroup1, 1));
  // The group's corner plus the second button's place within it: 250 becomes 375, and 101 becomes
  // 151.5, rounded to 152.
  EXPECT_EQ(radio.left, Scaled(242 + 8, kDpi));
  EXPECT_EQ(radio.top, Scaled(55 + 46, kDpi));
}

// Tab walks the table's order, entering each radio group on its checked
// button; the arrow keys change a group's choice, which runs its handler;
// Enter and Space press the focused button.
TEST_F(Win32WindowTest, KeyboardMovesAsInADialog) {
  // The loop starts at 1, so Edit1 has to be the first control in the tab order.
  SetFocus(Handle(ControlId::Edit1));
  const std::vector<ControlId> order = TabOrder();
  for (size_t i = 1; i < order.size(); ++i) {
    PressKey(VK_TAB);
    const ControlId id = order[i];
    // A group is a single tab stop. The initial item is the right one to expect here because no
    // choice has changed yet.
    HWND expected = ControlOf(id).kind == ControlKind::RadioGroup ? window->RadioButton(id, InitialItemIndex(id))
                                                                   : Handle(id);
    EXPECT_EQ(GetFocus(), expected) << ControlOf(id).name;
  }
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), Handle(ControlId::Edit1)) << "Tab goes round";

  // An entry put in without a search. It shows whether the type's handler ran, since that handler
  // empties the list.
  window->SetListEntries({"\\kept.png"});
  SetFocus(window->RadioButton(ControlId::RadioGroup1, 2));
  PressKey(VK_UP);
  EXPECT_EQ(GetFocus(), window->RadioButton(ControlId::RadioGroup1, 1));
  EXPECT_EQ(window->ItemIndex(ControlId::RadioGroup1), 1);
  EXPECT_EQ(SendMessageW(Handle(ControlId::ListBox1), LB_GETCOUNT, 0, 0), 0) << "the type's handler ran";
  PressKey(VK_DOWN);
  EXPECT_EQ(window->ItemIndex(ControlId::RadioGroup1), 2);
  PressKey(VK_DOWN);
  EXPECT_EQ(window->ItemIndex(ControlId::RadioGroup1), 0) << "the arrows go round within the group";
  // Tab now enters the group on its new choice.
  SetFocus(Handle(ControlId::Button2));
  PressKey(VK_TAB);
  EXPECT_EQ(GetFocus(), window->RadioButton(ControlId::RadioGroup1, 0));

  SetFocus(Handle(ControlId::Button3));
  // Each press of the language button flips the flag, so Enter switches to English and Space back.
  // The last check, on Enter in an edit, relies on the flag being 0 again.
  PressKey(VK_RETURN);
  EXPECT_EQ(LanguageFlag, 1);
  PressKey(VK_SPACE);
  EXPECT_EQ(LanguageFlag, 0);
  SetFocus(Handle(ControlId::Edit3));
  PressKey(VK_RETURN);
  EXPECT_EQ(LanguageFlag, 0) << "Enter in an edit presses nothing";
  EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(Win32WindowTest, SizeEditsTakeDigitsOnly) {
  for (ControlId edit : {ControlId::Edit1, ControlId::Edit2, ControlId::Edit3}) {
    SetText(edit, "");
    // Posted rather than sent, so that the characters pass through the message loop that Pump
    // runs. The 1 is the repeat count.
    for (wchar_t c : std::wstring(L"1a-2 3")) PostMessageW(Handle(edit), WM_CHAR, c, 1);
    Pump();
    // Edit3 holds the new file name and keeps every character, while the two size edits drop the
    // letter, the minus and the space.
    EXPECT_EQ(window->Text(edit), edit == ControlId::Edit3 ? "1a-2 3" : "123");
  }
  // Longer than the 32767 characters a user can type into an edit control by default. Text must
  // return it whole, so reading through a shorter fixed buffer would fail here.
  const std::string longName(40000, 'x');
  SetText(ControlId::Edit3, longName);
  EXPECT_EQ(window->Text(ControlId::Edit3), longName) << "the new name has no length limit";
}

}  // namespace
}  // namespace talvik::testing
