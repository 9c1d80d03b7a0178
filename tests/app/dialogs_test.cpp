// The real message boxes, answered by a timer that finds the open box, notes
// what it shows and presses one of its buttons.
#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include "app/qt/qt_dialogs.h"
#include "tests/app/window_fixture.h"

namespace talvik::testing {
namespace {

struct ShownBox {
  QString caption;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
};

// Runs the code, which opens a modal message box, and answers the box with
// the button.
ShownBox AnswerBox(QMessageBox::StandardButton button, const std::function<void()>& open) {
  ShownBox shown;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    poll.stop();
    const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    shown = {box->windowTitle(), label->text(), label->textFormat()};
    box->button(button)->click();
  });
  poll.start();
  open();
  return shown;
}

class DialogsTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    real.SetParent(window.get());
  }
  QtDialogs real;
};

TEST_F(DialogsTest, MessagesAreShownAsPlainText) {
  const std::string text = "Unable to open file \"/tmp/<b>bold</b>.png\".\n\nPress OK to ignore and risk data corruption.\n"
                       "Press Abort to kill the program.";
  const struct {
    QMessageBox::StandardButton press;
    std::function<Dialogs::ErrorChoice()> show;
    Dialogs::ErrorChoice answer;
  } cases[] = {
      {QMessageBox::Abort, [&] { return real.ShowError(text); }, Dialogs::ErrorChoice::Abort},
      {QMessageBox::Ok, [&] { return real.ShowError(text); }, Dialogs::ErrorChoice::Ok},
      {QMessageBox::Ok, [&] { real.ShowMessage(text); return Dialogs::ErrorChoice::Ok; },
       Dialogs::ErrorChoice::Ok},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    Dialogs::ErrorChoice answer{};
    const ShownBox shown = AnswerBox(c.press, [&] { answer = c.show(); });
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(shown.caption, "Talvik");
    EXPECT_EQ(shown.text, QString::fromStdString(text));
    EXPECT_EQ(shown.format, Qt::PlainText);
  }
}

}  // namespace
}  // namespace talvik::testing
