// This file is UTF-8.
#include "tests/app/form1_fixture.h"

namespace talvik::testing {
namespace {

TEST_F(Form1Test, StartsInHungarian) {
  EXPECT_EQ(LanguageFlag, 0);
  EXPECT_EQ(view.captions[ControlId::Form1], "Talvik v.1.0 (© 2026 Talvik team) Click on button L to switch English");
  EXPECT_EQ(view.captions[ControlId::Label1], "Kép(ek) új szélessége:");
  EXPECT_EQ(view.captions[ControlId::RadioGroup1], "Képfájl típusa:");
  EXPECT_EQ((view.items[{ControlId::RadioGroup3, 2}]), "Önazonosító");
  EXPECT_EQ(ControlText(ControlId::Button3, kHungarian), "L");
  EXPECT_EQ(RadioItems(ControlId::RadioGroup1, kEnglish), (std::vector<std::string>{".BMP", ".JPG", ".PNG"}));
}

// The English texts are set in the window's order; a second click brings
// back every text the window started with, and no choice, list entry or
// edit changes on the way.
TEST_F(Form1Test, LanguageButtonSetsEveryTextInOrderAndBack) {
  TempFolder folder;
  folder.Write("kept.png", "x");
  ChooseFolder(folder);
  SetItem(ControlId::RadioGroup3, 1);
  const auto hungarianCaptions = view.captions;
  const auto hungarianItems = view.items;
  view.textsSet.clear();
  form.Click(ControlId::Button3);
  EXPECT_EQ(LanguageFlag, 1);
  const std::vector<std::string> english = {
      "Talvik v.1.0 (© 2026 Talvik team) Kattints az L gombra magyar nyelvre váltáshoz",
      "New width of image(s):",
      "New height of image(s):",
      "Search the folder contains images:",
      "New filename to save (Optional!):",
      "Search",
      "Save!",
      "File type:",
      "How many images to save?",
      "Only the selected one",
      "All from the list",
      "Bit depth:",
      "24 bits",
      "32 bits",
      "Auto",
  };
  EXPECT_EQ(view.textsSet, english);
  form.Click(ControlId::Button3);
  EXPECT_EQ(LanguageFlag, 0);
  EXPECT_EQ(view.captions, hungarianCaptions);
  EXPECT_EQ(view.items, hungarianItems);
  EXPECT_EQ(view.list, std::vector<std::string>{Entry("kept.png")});
  EXPECT_EQ(view.ItemIndex(ControlId::RadioGroup3), 1);
  EXPECT_TRUE(dialogs.errors.empty());
}

}  // namespace
}  // namespace talvik::testing
