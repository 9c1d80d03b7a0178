// The real message box and error dialog, answered by a timer of this thread
// that finds the open dialog, notes its caption and texts and presses one
// of its buttons.
#include <windows.h>

#include <commctrl.h>

#include <functional>

#include "app/win32/win32_dialogs.h"
#include "tests/app/win32/win32_window_fixture.h"

namespace talvik::testing {
namespace {

// What one dialog showed, copied out while it was still open, so the test can check it after the
// dialog has closed.
struct ShownDialog {
  std::string caption;
  std::vector<std::string> texts;  // of its static controls
};

// These three are globals because a timer callback gets no pointer of the caller's: AnswerWith
// sets them before opening, Answer reads the last two and fills the first.
ShownDialog shown;
int pressButton = IDOK;
bool taskDialog = false;

// A message box keeps its text in a Static control, a task dialog draws on a DirectUIHWND window.
// TRUE keeps the enumeration going through the remaining children.
BOOL CALLBACK NoteText(HWND child, LPARAM) {
  if (ClassName(child) == "Static" || ClassName(child) == "DirectUIHWND") shown.texts.push_back(WindowText(child));
  return TRUE;
}

// Takes the first visible window of the system's dialog class #32770 and stops the enumeration
// there. When there is none, the caller's handle stays null.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  if (ClassName(window) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  // The dialog may not be up yet: the timer is left running and tries again at its next tick.
  if (dialog == nullptr) return;
  // Stopped before the button is pressed, so that a later tick cannot answer the same dialog
  // twice.
  KillTimer(nullptr, timer);
  // Caption and texts must be read before the press, which closes the dialog.
  shown.caption = WindowText(dialog);
  EnumChildWindows(dialog, NoteText, 0);
  // A task dialog is told to click the button by its ID, whereas a message box gets the WM_COMMAND
  // its button would send. The latter is posted, so this callback returns before the box handles
  // it.
  if (taskDialog)
    SendMessageW(dialog, TDM_CLICK_BUTTON, static_cast<WPARAM>(pressButton), 0);
  else
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(pressButton, BN_CLICKED), 0);
}

// Opens the dialog and answers it with the button.
void AnswerWith(int button, bool isTaskDialog, const std::function<void()>& open) {
  shown = {};
  pressButton = button;
  taskDialog = isTaskDialog;
  // The timer has no window, and open() blocks in the dialog's own modal loop. That loop
  // dispatches WM_TIMER, which is how Answer gets to run meanwhile.
  SetTimer(nullptr, 0, 20, Answer);
  open();
}

// Compares whole strings, so a text that was cut or altered on its way to the control does not
// count.
bool Contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(Win32WindowTest, MessagesAndTheErrorDialogAreCaptionedWithTheTitle) {
  Win32Dialogs real;
  real.SetOwner(window->Handle());
  // The bytes C3 A9 are é in UTF-8, and the text also has an ampersand, a tag and line breaks. It
  // has to come back from the control unchanged.
  const std::string text = "Unable to open file \"C:\\k\xc3\xa9p & <b>.png\".\n\nPress OK to ignore and risk data "
                           "corruption.\nPress Abort to kill the program.";
  AnswerWith(IDOK, false, [&] { real.ShowMessage(text); });
  EXPECT_EQ(shown.caption, "Talvik");
  EXPECT_TRUE(Contains(shown.texts, text));

  const struct {
    int press;
    Dialogs::ErrorChoice answer;
  } cases[] = {{IDABORT, Dialogs::ErrorChoice::Abort}, {IDOK, Dialogs::ErrorChoice::Ok}};
  for (const auto& c : cases) {
    Dialogs::ErrorChoice answer{};
    // Each button must come back as its own choice: IDABORT as Abort, IDOK as Ok. Here the caption
    // is compared but not the texts.
    AnswerWith(c.press, true, [&] { answer = real.ShowError(text); });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(shown.caption, "Talvik");
  }
}

}  // namespace
}  // namespace talvik::testing
