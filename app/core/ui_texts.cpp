// This file is UTF-8.
#include "app/core/ui_texts.h"

namespace talvik {

const char* const kApplicationTitle = "Talvik";
const char* const kCaptionTitle = "Talvik v.1.0";
const char* const kCaptionCredit = "(© 2026 Talvik team)";

namespace {

// The values are matched to the members of WindowTexts by position alone. They are nearly all
// plain strings, so two swapped texts still compile and show up on the wrong controls.
const WindowTexts kHungarianTexts = {
    "Click on button L to switch English",
    "Kép(ek) új szélessége:",
    "Kép(ek) új magassága:",
    "Keresd ki a képeket tartalmazó mappát:",
    "Új fájlnév a mentéshez (Nem kötelező!):",
    "Keresés",
    "Mentés!",
    "Képfájl típusa:",
    "Mennyi képet mentsek?",
    {"Csak a kijelöltet", "Mindet a listából"},
    "Bitmélység:",
    {"24 bit", "32 bit", "Önazonosító"},
    "A kép(ek) mentése megtörtént e program mappájába.",
};

const WindowTexts kEnglishTexts = {
    "Kattints az L gombra magyar nyelvre váltáshoz",
    "New width of image(s):",
    "New height of image(s):",
    "Search the folder contains images:",
    "New filename to save (Optional!):",
    "Search",
    "Save!",
    "File type:",
    "How many images to save?",
    {"Only the selected one", "All from the list"},
    "Bit depth:",
    {"24 bits", "32 bits", "Auto"},
    "Image(s) saved into folder of this program.",
};

}  // namespace

// A value other than kEnglish gives the Hungarian texts. The reference stays valid while the
// program runs, but the texts are built at startup, so static initialisers in other files must not
// call this.
const WindowTexts& TextsFor(Language language) { return language == kEnglish ? kEnglishTexts : kHungarianTexts; }

// For Hungarian this gives "Talvik v.1.0 (© 2026 Talvik team) Click on button L to switch
// English".
std::string WindowCaption(Language language) {
  return std::string(kCaptionTitle) + " " + kCaptionCredit + " " + TextsFor(language).captionHint;
}

}  // namespace talvik
