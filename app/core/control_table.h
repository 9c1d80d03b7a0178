// The window's controls as one table: what each is, where it sits at 96
// pixels per inch, and where it stands in the tab order. Both front-ends
// create their controls from it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "app/core/ui_texts.h"

namespace talvik {

enum class ControlId {
  Form1,
  Label1,
  Edit1,
  Label2,
  Edit2,
  Label3,
  Button1,
  ListBox1,
  Image1,
  Label4,
  Edit3,
  Button2,
  RadioGroup1,
  RadioGroup2,
  RadioGroup3,
  Button3,
};

enum class ControlKind { Form, Label, Edit, Button, ListBox, Image, RadioGroup };

// A rectangle in 96-pixels-per-inch design pixels; left and top of a control
// are relative to the window's client area, those of the window to the screen.
struct DesignRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const DesignRect&) const = default;
};

inline constexpr int kNoTabStop = -1;

struct ControlSpec {
  ControlId id;
  ControlKind kind;
  const char* name;  // "Edit1"
  DesignRect rect;   // the window's row: its position and client size
  int tabOrder;      // kNoTabStop for controls the keyboard never reaches
  bool digitsOnly;   // an edit that takes digit keys only
};

// Every control, the window first, in the rows' order of the window's
// description.
std::span<const ControlSpec> ControlTable();
const ControlSpec& ControlOf(ControlId id);
// The controls that take the keyboard, in their tab order.
std::vector<ControlId> TabOrder();

// The caption of a window, label, button or radio group in the language
// (the edits' start texts for edits, "" for the list and the preview).
std::string ControlText(ControlId id, Language language);
// A radio group's items in the language; empty for other controls.
std::vector<std::string> RadioItems(ControlId group, Language language);
// The item a radio group starts with.
int InitialItemIndex(ControlId group);

// Where a radio group's button sits inside the group: one per line, each as
// wide as the group's client area less a margin on both sides, the lines
// sharing the client area's height evenly.
DesignRect RadioButtonRect(const DesignRect& group, int index, int count);

// Where the save run's progress bar sits: its top-left corner at the middle
// of the window's client area, at the platform's default bar size.
DesignRect ProgressBarRect(int clientWidth, int clientHeight);
inline constexpr int kProgressMaximum = 100;
// The bar's position after `done` of `total` files: the share done, so that
// it moves for runs of any length and ends at the maximum.
int ProgressPosition(size_t done, size_t total);

}  // namespace talvik
