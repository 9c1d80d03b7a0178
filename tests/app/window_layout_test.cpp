// This file is UTF-8.
#include <QTest>
#include <QWidget>

#include "tests/app/window_fixture.h"

namespace talvik::testing {
namespace {

// Gathers the captions in a fixed order, so that two lists taken at different times can be
// compared as a whole. What the user enters, the edits and the list, is left out.
QStringList AllTexts(QtWindow& window) {
  QStringList texts{window.windowTitle(), window.Label1->text(), window.Label2->text(), window.Label3->text(),
                    window.Label4->text(), window.Button1->text(), window.Button2->text(), window.Button3->text(),
                    window.RadioGroup1->title(), window.RadioGroup2->title(), window.RadioGroup3->title()};
  for (RadioGroup* group : {window.RadioGroup1, window.RadioGroup2, window.RadioGroup3})
    for (int i = 0; i < group->ItemCount(); ++i) texts << group->ItemText(i);
  return texts;
}

QRect Rect(const DesignRect& r) { return QRect(r.left, r.top, r.width, r.height); }

// Every control sits where the table puts it; labels keep their place and
// height and size themselves to their text.
TEST_F(WindowTest, ControlsSitWhereTheTablePutsThem) {
  for (const ControlSpec& control : ControlTable()) {
    const QWidget* widget = window->Widget(control.id);
    ASSERT_NE(widget, nullptr) << control.name;
    // A label's width follows its text and so depends on the font. Only its position and height
    // are compared exactly, while the width must at least hold the text.
    if (control.kind == ControlKind::Label) {
      const auto* label = static_cast<const QLabel*>(widget);
      EXPECT_EQ(label->pos(), QPoint(control.rect.left, control.rect.top)) << control.name;
      EXPECT_EQ(label->height(), control.rect.height) << control.name;
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << control.name;
    } else {
      EXPECT_EQ(widget->geometry(), Rect(control.rect)) << control.name;
    }
  }
  // The second of three buttons. Its geometry is relative to the group, and so must be the
  // rectangle worked out for it.
  EXPECT_EQ(window->RadioGroup1->findChildren<QRadioButton*>()[1]->geometry(),
            Rect(RadioButtonRect(ControlOf(ControlId::RadioGroup1).rect, 1, 3)));
}

TEST_F(WindowTest, StartsInHungarianWithTheDefaults) {
  // 0 stands for Hungarian, 1 for English.
  EXPECT_EQ(LanguageFlag, 0);
  EXPECT_EQ(window->windowTitle(),
            QString::fromUtf8("Talvik v.1.0 (© 2026 Talvik team) Click on button L to switch English"));
  EXPECT_EQ(window->Label1->text(), QString::fromUtf8("Kép(ek) új szélessége:"));
  EXPECT_EQ(window->Edit1->text(), "1");
  EXPECT_EQ(window->Edit2->text(), "1");
  EXPECT_EQ(window->Edit3->text(), "");
  EXPECT_EQ(window->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(window->RadioGroup2->ItemIndex(), 0);
  EXPECT_EQ(window->RadioGroup3->ItemIndex(), 2);
  EXPECT_EQ(window->RadioGroup1->ItemText(0), ".BMP");
  EXPECT_EQ(window->RadioGroup3->ItemText(2), QString::fromUtf8("Önazonosító"));
  EXPECT_EQ(window->ListBox1->count(), 0);
}

// A radio group takes its place in the order through its checked button.
TEST_F(WindowTest, TabOrderFollowsTheTable) {
  std::vector<const QWidget*> expected;
  for (ControlId id : TabOrder()) {
    const QWidget* widget = window->Widget(id);
    // The group itself never takes the focus, so its checked button is expected in its place.
    if (const auto* group = qobject_cast<const RadioGroup*>(widget)) widget = group->CheckedButton();
    expected.push_back(widget);
  }
  // Starts at 1 because each widget is compared with the one reached from its predecessor.
  // Whatever lies between the two in Qt's focus chain must refuse Tab, or it would turn up as next
  // and fail the comparison. The step from the last widget back to the first is not checked.
  for (size_t i = 1; i < expected.size(); ++i) {
    const QWidget* next = expected[i - 1]->nextInFocusChain();
    while (next != nullptr && (next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    EXPECT_EQ(next, expected[i]) << i;
  }
}

TEST_F(WindowTest, EditsOneAndTwoTakeDigitsOnly) {
  for (QLineEdit* edit : {window->Edit1, window->Edit2}) {
    edit->clear();
    // Typed key by key, since setText would not show which keys the edit refuses. The letter, the
    // minus and the space are dropped, which leaves 1, 2 and 3.
    QTest::keyClicks(edit, "1a-2 3");
    EXPECT_EQ(edit->text(), "123");
  }
  // Qt's own default limit is 32767 characters, so the limit must have been raised.
  EXPECT_GT(window->Edit3->maxLength(), 1'000'000);
}

// The language button reaches the core, which sets every text through the
// view; the list, the edits and the choices stay.
TEST_F(WindowTest, LanguageButtonSwitchesEveryTextAndBackKeepingState) {
  const QStringList hungarian = AllTexts(*window);
  // Choice, width and list are all moved off their starting values (2, "1" and empty), so that a
  // language switch which reset any of them would be noticed.
  window->RadioGroup3->SetItemIndex(1);
  window->Edit1->setText("640");
  window->SetListEntries({"/kept.png"});
  window->Button3->click();
  EXPECT_EQ(LanguageFlag, 1);
  // The hint is written for the reader who wants the other language: the English window carries it
  // in Hungarian, the Hungarian one in English.
  EXPECT_EQ(window->windowTitle(),
            QString::fromUtf8("Talvik v.1.0 (© 2026 Talvik team) Kattints az L gombra magyar nyelvre váltáshoz"));
  EXPECT_EQ(window->Label3->text(), "Search the folder contains images:");
  EXPECT_EQ(window->RadioGroup2->ItemText(1), "All from the list");
  EXPECT_EQ(window->RadioGroup3->ItemText(2), "Auto");
  EXPECT_EQ(window->RadioGroup1->ItemText(1), ".JPG");
  EXPECT_EQ(window->Button3->text(), "L");
  // The second click has to restore each text collected at the start, not only the flag, and still
  // leave the state set above alone.
  window->Button3->click();
  EXPECT_EQ(LanguageFlag, 0);
  EXPECT_EQ(AllTexts(*window), hungarian);
  EXPECT_EQ(window->RadioGroup3->ItemIndex(), 1);
  EXPECT_EQ(window->Edit1->text(), "640");
  EXPECT_EQ(window->ListBox1->item(0)->text(), "/kept.png");
}

}  // namespace
}  // namespace talvik::testing
