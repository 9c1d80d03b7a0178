// The window driven by real key presses: Tab moves through the controls in
// their order, stopping once in each radio group, on its checked button,
// where Up and Down change the choice as a click does.
#include <QRadioButton>
#include <QTest>

#include "road/file_type.h"
#include "tests/app/window_fixture.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

class KeyboardTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
  }

  // The group's button that has the focus, nullptr when none of them has it.
  static QRadioButton* FocusedButtonOf(RadioGroup* group) {
    auto* button = qobject_cast<QRadioButton*>(QApplication::focusWidget());
    return button != nullptr && button->parentWidget() == group ? button : nullptr;
  }

  // Expects the focus on the group's checked button, the item with the text.
  static void ExpectFocusOnItem(RadioGroup* group, int index) {
    QRadioButton* button = FocusedButtonOf(group);
    ASSERT_NE(button, nullptr) << group->title().toStdString();
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(group->ItemIndex(), index);
    EXPECT_EQ(button->text(), group->ItemText(index));
  }
};

TEST_F(KeyboardTest, TabStopsOnceInEachRadioGroupWhereArrowsChangeTheChoice) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  ChooseFolder(folder);
  ASSERT_EQ(window->ListBox1->count(), 1);

  window->Edit1->setFocus();
  for (int i = 0; i < 6; ++i) Press(Qt::Key_Tab);
  ExpectFocusOnItem(window->RadioGroup1, 2);
  Press(Qt::Key_Up);
  ExpectFocusOnItem(window->RadioGroup1, 1);
  EXPECT_EQ(window->ListBox1->count(), 0) << "the type's click handler empties the list";
  Press(Qt::Key_Down);
  ExpectFocusOnItem(window->RadioGroup1, 2);

  Press(Qt::Key_Tab);
  ExpectFocusOnItem(window->RadioGroup2, 0);
  Press(Qt::Key_Down);
  ExpectFocusOnItem(window->RadioGroup2, 1);

  Press(Qt::Key_Tab);
  ExpectFocusOnItem(window->RadioGroup3, 2);
  Press(Qt::Key_Up);
  ExpectFocusOnItem(window->RadioGroup3, 1);

  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->Button3);
  Press(Qt::Key_Backtab, Qt::ShiftModifier);
  ExpectFocusOnItem(window->RadioGroup3, 1);
  // A group never takes the focus itself, not even from a click on its frame.
  for (RadioGroup* group : {window->RadioGroup1, window->RadioGroup2, window->RadioGroup3})
    EXPECT_EQ(group->focusPolicy(), Qt::NoFocus);
}

}  // namespace
}  // namespace talvik::testing
