// This file is UTF-8.
#include "app/core/control_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "road/file_type.h"

namespace talvik {

namespace {

using enum ControlId;
using enum ControlKind;

// Rows are found by id or by tab order, not by position. The tab orders run from 0 to 9 with no
// value twice, which TabOrder needs because its sort gives equal values no fixed order. Button3
// stands last here and also has the last stop, 9.
constexpr std::array<ControlSpec, 16> kControls = {{
    {Form1, Form, "Form1", {655, 169, 640, 480}, kNoTabStop, false},
    {Label1, Label, "Label1", {8, 16, 113, 15}, kNoTabStop, false},
    {Edit1, Edit, "Edit1", {136, 16, 80, 23}, 0, true},
    {Label2, Label, "Label2", {9, 50, 118, 15}, kNoTabStop, false},
    {Edit2, Edit, "Edit2", {137, 49, 80, 23}, 1, true},
    {Label3, Label, "Label3", {8, 112, 206, 15}, kNoTabStop, false},
    {Button1, Button, "Button1", {9, 138, 75, 25}, 2, false},
    {ListBox1, ListBox, "ListBox1", {8, 185, 211, 272}, 3, false},
    {Image1, Image, "Image1", {240, 185, 384, 271}, kNoTabStop, false},
    {Label4, Label, "Label4", {242, 18, 208, 15}, kNoTabStop, false},
    {Edit3, Edit, "Edit3", {464, 18, 80, 23}, 4, false},
    {Button2, Button, "Button2", {552, 18, 75, 25}, 5, false},
    {RadioGroup1, RadioGroup, "RadioGroup1", {242, 55, 94, 105}, 6, false},
    {RadioGroup2, RadioGroup, "RadioGroup2", {360, 57, 145, 105}, 7, false},
    {RadioGroup3, RadioGroup, "RadioGroup3", {528, 58, 185, 105}, 8, false},
    {Button3, Button, "Button3", {9, 80, 75, 25}, 9, false},
}};

// A radio group's client area is 85 pixels high and 4 narrower than the
// group, 2 pixels inside its frame at the sides and the bottom; its buttons
// keep 6 pixels free on the left and the right.
constexpr int kGroupFrameInset = 2;
// In a group 105 high this leaves 105 - 2 - 85 = 18 pixels above the buttons.
constexpr int kGroupClientHeight = 85;
constexpr int kRadioButtonMargin = 6;

// The platform's default progress bar.
constexpr int kProgressWidth = 100;
constexpr int kProgressHeight = 20;

}  // namespace

// The span points into a constant with static storage, so it stays valid for the whole run.
std::span<const ControlSpec> ControlTable() { return kControls; }

const ControlSpec& ControlOf(ControlId id) {
  const auto* found = std::find_if(kControls.begin(), kControls.end(), [id](const ControlSpec& c) { return c.id == id; });
  // Every ControlId has a row at present, so this throws for a value outside the enum, or for a
  // new enumerator added without its row.
  if (found == kControls.end()) throw std::logic_error("No such control");
  return *found;
}

std::vector<ControlId> TabOrder() {
  std::vector<const ControlSpec*> stops;
  for (const ControlSpec& control : kControls)
    if (control.tabOrder != kNoTabStop) stops.push_back(&control);
  // The pointers lead into the static table, so sorting them copies no rows. The result starts
  // Edit1, Edit2, Button1, ListBox1, Edit3 and ends with Button3.
  std::sort(stops.begin(), stops.end(), [](const ControlSpec* a, const ControlSpec* b) { return a->tabOrder < b->tabOrder; });
  std::vector<ControlId> order;
  for (const ControlSpec* control : stops) order.push_back(control->id);
  return order;
}

std::string ControlText(ControlId id, Language language) {
  const WindowTexts& texts = TextsFor(language);
  switch (id) {
    case Form1: return WindowCaption(language);
    case Label1: return texts.label1;
    case Label2: return texts.label2;
    case Label3: return texts.label3;
    case Label4: return texts.label4;
    // Both size edits start at "1" in either language. Form1::ApplyTexts does not name the edits,
    // so a language switch leaves what the user typed.
    case Edit1:
    case Edit2: return "1";
    case Button1: return texts.button1;
    case Button2: return texts.button2;
    // The same letter in both languages, so ApplyTexts can leave this button out.
    case Button3: return "L";
    case RadioGroup1: return texts.radioGroup1Caption;
    case RadioGroup2: return texts.radioGroup2Caption;
    case RadioGroup3: return texts.radioGroup3Caption;
    case Edit3:
    case ListBox1:
    case Image1: return "";
  }
  // Reached only by a value outside the enum. The switch has no default label, so a compiler can
  // warn when a new ControlId gets no case.
  return "";
}

std::vector<std::string> RadioItems(ControlId group, Language language) {
  const WindowTexts& texts = TextsFor(language);
  switch (group) {
    // The type captions come from WindowTypes in its order, and the language plays no part in
    // them.
    case RadioGroup1: {
      std::vector<std::string> types;
      for (const FormatDescription* type : WindowTypes()) types.push_back(TypeCaption(*type));
      return types;
    }
    case RadioGroup2: return {texts.radioGroup2Items.begin(), texts.radioGroup2Items.end()};
    case RadioGroup3: return {texts.radioGroup3Items.begin(), texts.radioGroup3Items.end()};
    default: return {};
  }
}

// RadioGroup2 starts on its first item, which Form1::Button2Click takes as the selected entry
// alone. Any other id gets 2, the third item.
int InitialItemIndex(ControlId group) { return group == RadioGroup2 ? 0 : 2; }

DesignRect RadioButtonRect(const DesignRect& group, int index, int count) {
  const int clientTop = group.height - kGroupFrameInset - kGroupClientHeight;
  const int clientWidth = group.width - 2 * kGroupFrameInset;
  // Top and bottom are both computed from the full height, so rounding leaves no gap between lines
  // and the last one ends exactly at the client area's bottom. For a group 94 x 105 with 3 buttons
  // the client area starts at 18, and the lines run 18 to 46, 46 to 74 and 74 to 103; each button
  // has left 8 and width 78. The count must not be 0, as it is the divisor.
  const int top = clientTop + index * kGroupClientHeight / count;
  const int bottom = clientTop + (index + 1) * kGroupClientHeight / count;
  return {kGroupFrameInset + kRadioButtonMargin, top, clientWidth - 2 * kRadioButtonMargin, bottom - top};
}

// A client area of 640 x 480 gives left 320 and top 240.
DesignRect ProgressBarRect(int clientWidth, int clientHeight) {
  return {clientWidth / 2, clientHeight / 2, kProgressWidth, kProgressHeight};
}

// Multiplying before dividing keeps the share from being cut to 0: 1 of 3 gives 100 / 3 = 33, 2 of
// 3 gives 66 and 3 of 3 gives 100. A total of 0 answers 0 instead of dividing by it.
int ProgressPosition(size_t done, size_t total) {
  return total == 0 ? 0 : static_cast<int>(done * kProgressMaximum / total);
}

}  // namespace talvik
