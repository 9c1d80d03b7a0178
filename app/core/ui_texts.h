// Every text of the window in both languages. Index 0 is Hungarian (the
// window's state at start), 1 English.
#pragma once

#include <array>
#include <string>

namespace talvik {

enum Language : unsigned char { kHungarian = 0, kEnglish = 1 };

struct WindowTexts {
  std::string captionHint;  // how to switch, written in the other language
  std::string label1, label2, label3, label4;
  std::string button1, button2;
  std::string radioGroup1Caption;
  std::string radioGroup2Caption;
  std::array<std::string, 2> radioGroup2Items;
  std::string radioGroup3Caption;
  std::array<std::string, 3> radioGroup3Items;
  std::string closingMessage;  // shown when a save run ends
};

extern const char* const kApplicationTitle;  // "Talvik"
extern const char* const kCaptionTitle;      // "Talvik v.1.0"
extern const char* const kCaptionCredit;     // in parentheses

const WindowTexts& TextsFor(Language language);
// Title, credit and the language's hint, joined by single spaces.
std::string WindowCaption(Language language);

}  // namespace talvik
