/*
 * Pins the control table's order, rectangles and starting values, and the arithmetic that places
 * radio buttons and the progress bar. The expected numbers are written out, so a changed layout
 * shows up as a failed comparison.
 */
#include <gtest/gtest.h>

#include "app/core/control_table.h"

namespace talvik {
namespace {

TEST(ControlTable, TabOrderRunsFromTheSizeEditsToTheLanguageButton) {
  using enum ControlId;
  EXPECT_EQ(TabOrder(), (std::vector<ControlId>{Edit1, Edit2, Button1, ListBox1, Edit3, Button2, RadioGroup1,
                                                RadioGroup2, RadioGroup3, Button3}));
  EXPECT_EQ(ControlTable().size(), 16u);
  EXPECT_EQ(ControlOf(Form1).rect, (DesignRect{655, 169, 640, 480}));
  EXPECT_EQ(ControlOf(Image1).rect, (DesignRect{240, 185, 384, 271}));
  // The depth group reaches past the client area's right edge.
  const DesignRect depth = ControlOf(RadioGroup3).rect;
  // The group ends at 713, against a form width of 640.
  EXPECT_EQ(depth.left + depth.width - ControlOf(Form1).rect.width, 73);
  EXPECT_TRUE(ControlOf(Edit1).digitsOnly && ControlOf(Edit2).digitsOnly && !ControlOf(Edit3).digitsOnly);
  EXPECT_EQ(ControlText(Edit1, kEnglish), "1");
  EXPECT_EQ(ControlText(Edit3, kEnglish), "");
  EXPECT_EQ(InitialItemIndex(RadioGroup1), 2);
  EXPECT_EQ(InitialItemIndex(RadioGroup2), 0);
  EXPECT_EQ(InitialItemIndex(RadioGroup3), 2);
}

// One button a line, 6 pixels in from the client area's sides, the 85-pixel
// client area shared evenly: 28, 28 and 29 pixels for three lines.
TEST(ControlTable, RadioButtonsShareTheGroupsClientArea) {
  const DesignRect group{242, 55, 94, 105};
  const DesignRect expected[] = {{8, 18, 78, 28}, {8, 46, 78, 28}, {8, 74, 78, 29}};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(RadioButtonRect(group, i, 3), expected[i]) << i;
  // Of two lines, the second starts 85 / 2 = 42 down, rounded down, at 18 + 42 = 60, and takes the
  // remaining 43 pixels.
  EXPECT_EQ(RadioButtonRect(group, 1, 2), (DesignRect{8, 60, 78, 43}));
}

TEST(ControlTable, ProgressBarSitsAtTheMiddleAndShowsTheShareDone) {
  EXPECT_EQ(ProgressBarRect(640, 480), (DesignRect{320, 240, 100, 20}));
  // Odd sizes round down; the middle is where the bar's top left corner goes.
  EXPECT_EQ(ProgressBarRect(641, 481), (DesignRect{320, 240, 100, 20}));
  const struct {
    size_t done, total;
    int position;
  } cases[] = {{1, 3, 33}, {2, 3, 66}, {3, 3, 100}, {1, 1, 100}, {1, 101, 0}, {2, 101, 1}, {101, 101, 100}, {0, 0, 0}};
  // Percentages are cut, not rounded: 2 of 101 is 1.98 and shows 1. A total of 0 gives 0 rather
  // than a division by zero.
  for (const auto& c : cases) EXPECT_EQ(ProgressPosition(c.done, c.total), c.position) << c.done << "/" << c.total;
}

}  // namespace
}  // namespace talvik
