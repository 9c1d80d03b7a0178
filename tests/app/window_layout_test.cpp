/*
 * Checks the form's fixed layout, its starting values, its Tab order, its digit filter and the
 * language switch. The tests read the form's public controls directly, on a new form from
 * WindowTest each time. AllTexts gathers the translatable texts in a fixed order, so that two
 * snapshots can be compared as lists.
 */
#include <QTest>
#include <QWidget>

#include "tests/app/window_fixture.h"

namespace talvik::testing {
namespace {

// The edits and the list are left out because they hold the user's state, which a language switch
// must keep.
QStringList AllTexts(Form1& form) {
  QStringList texts{form.windowTitle(), form.Label1->text(), form.Label2->text(), form.Label3->text(),
                    form.Label4->text(), form.Button1->text(), form.Button2->text(), form.Button3->text(),
                    form.RadioGroup1->title(), form.RadioGroup2->title(), form.RadioGroup3->title()};
  for (RadioGroup* group : {form.RadioGroup1, form.RadioGroup2, form.RadioGroup3})
    for (int i = 0; i < group->ItemCount(); ++i) texts << group->ItemText(i);
  return texts;
}

TEST_F(WindowTest, ControlsSitWhereTheWindowDescriptionPutsThem) {
  // The form's own position is on the screen, while each control's rectangle is relative to its
  // parent.
  EXPECT_EQ(form->geometry(), QRect(655, 169, 640, 480));
  const struct {
    QWidget* control;
    QRect rect;
  } controls[] = {
      {form->Edit1, {136, 16, 80, 23}},       {form->Edit2, {137, 49, 80, 23}},
      {form->Button1, {9, 138, 75, 25}},      {form->ListBox1, {8, 185, 211, 272}},
      {form->Image1, {240, 185, 384, 271}},   {form->Edit3, {464, 18, 80, 23}},
      {form->Button2, {552, 18, 75, 25}},     {form->RadioGroup1, {242, 55, 94, 105}},
      {form->RadioGroup2, {360, 57, 145, 105}}, {form->RadioGroup3, {528, 58, 185, 105}},
      {form->Button3, {9, 80, 75, 25}},
  };
  for (const auto& c : controls) EXPECT_EQ(c.control->geometry(), c.rect) << c.control->metaObject()->className();
  // Labels keep their place and height and size themselves to their text.
  const struct {
    QLabel* label;
    QPoint place;
  } labels[] = {{form->Label1, {8, 16}}, {form->Label2, {9, 50}}, {form->Label3, {8, 112}}, {form->Label4, {242, 18}}};
  // The width is a lower bound, as it depends on the font and the text; place and height are
  // exact.
  for (const auto& l : labels) {
    EXPECT_EQ(l.label->pos(), l.place);
    EXPECT_EQ(l.label->height(), 15);
    EXPECT_GE(l.label->width(), l.label->fontMetrics().horizontalAdvance(l.label->text()));
  }
  // QRect's right() is left + width - 1, here 528 + 185 - 1 = 712, against a window 640 wide.
  EXPECT_GT(form->RadioGroup3->geometry().right(), 640);  // reaches past the right edge
}

TEST_F(WindowTest, StartsInHungarianWithTheDefaults) {
  EXPECT_EQ(LanguageFlag, 0);
  EXPECT_EQ(form->windowTitle(),
            QString::fromUtf8("Talvik v.1.0 (© 2026 Talvik team) Click on button L to switch English"));
  EXPECT_EQ(form->Label1->text(), QString::fromUtf8("Kép(ek) új szélessége:"));
  EXPECT_EQ(form->Edit1->text(), "1");
  EXPECT_EQ(form->Edit2->text(), "1");
  EXPECT_EQ(form->Edit3->text(), "");
  // The indexes count from 0, so 2 is the third item. For RadioGroup3 that is also the value of
  // DepthChoice::Auto.
  EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
  EXPECT_EQ(form->RadioGroup2->ItemIndex(), 0);
  EXPECT_EQ(form->RadioGroup3->ItemIndex(), 2);
  EXPECT_EQ(form->RadioGroup1->ItemText(0), ".BMP");
  EXPECT_EQ(form->RadioGroup3->ItemText(2), QString::fromUtf8("Önazonosító"));
  EXPECT_EQ(form->ListBox1->count(), 0);
}

// A radio group takes its place in the order through its checked button.
TEST_F(WindowTest, TabOrderFollowsTheControlList) {
  // The checked buttons stand in for their groups, so the list holds for the default choices of a
  // new form.
  const QWidget* expected[] = {form->Edit1, form->Edit2, form->Button1, form->ListBox1, form->Edit3, form->Button2,
                               form->RadioGroup1->CheckedButton(), form->RadioGroup2->CheckedButton(),
                               form->RadioGroup3->CheckedButton(), form->Button3};
  // Compares neighbours: ten controls give nine pairs, and the index in a failure message is that
  // of the later control.
  for (size_t i = 1; i < std::size(expected); ++i) {
    // Qt's focus chain also holds widgets that Tab passes over, such as labels, so those without
    // Tab focus are skipped before comparing.
    const QWidget* next = expected[i - 1]->nextInFocusChain();
    while (next != nullptr && (next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    EXPECT_EQ(next, expected[i]) << i;
  }
}

TEST_F(WindowTest, EditsOneAndTwoTakeDigitsOnly) {
  for (QLineEdit* edit : {form->Edit1, form->Edit2}) {
    edit->clear();
    // Keys are typed one by one, so the letter, the minus sign and the space are each refused
    // while the digits around them stay. setText would not do here, as Qt does not apply an edit's
    // validator to it.
    QTest::keyClicks(edit, "1a-2 3");
    EXPECT_EQ(edit->text(), "123");
  }
}

TEST_F(WindowTest, LanguageButtonSwitchesEveryTextAndBackKeepingState) {
  // Taken before anything changes, as the reference for the way back.
  const QStringList hungarian = AllTexts(*form);
  // The state set here differs from the defaults (2, "1" and an empty list), so a switch that
  // rebuilt the controls would show up below.
  form->RadioGroup3->SetItemIndex(1);
  form->Edit1->setText("640");
  form->ListBox1->addItem("/kept.png");
  form->Button3->click();
  EXPECT_EQ(LanguageFlag, 1);
  EXPECT_EQ(form->windowTitle(),
            QString::fromUtf8("Talvik v.1.0 (© 2026 Talvik team) Kattints az L gombra magyar nyelvre váltáshoz"));
  EXPECT_EQ(form->Label3->text(), "Search the folder contains images:");
  EXPECT_EQ(form->Button2->text(), "Save!");
  EXPECT_EQ(form->RadioGroup2->ItemText(1), "All from the list");
  EXPECT_EQ(form->RadioGroup3->ItemText(0), "24 bits");
  EXPECT_EQ(form->RadioGroup3->ItemText(1), "32 bits");
  EXPECT_EQ(form->RadioGroup3->ItemText(2), "Auto");
  EXPECT_EQ(form->RadioGroup1->ItemText(1), ".JPG");
  EXPECT_EQ(form->Button3->text(), "L");
  // Replacing the item texts must not lose the checked item.
  EXPECT_EQ(form->RadioGroup3->ItemIndex(), 1);
  // The second click also puts the shared LanguageFlag back to 0, which
  // StartsInHungarianWithTheDefaults expects.
  form->Button3->click();
  EXPECT_EQ(LanguageFlag, 0);
  // Comparing whole lists catches a text left in English, even one not checked by name above.
  EXPECT_EQ(AllTexts(*form), hungarian);
  EXPECT_EQ(form->RadioGroup3->ItemIndex(), 1);
  EXPECT_EQ(form->Edit1->text(), "640");
  EXPECT_EQ(form->ListBox1->item(0)->text(), "/kept.png");
}

}  // namespace
}  // namespace talvik::testing
