/*
 * Looks up message texts by enumerator and throws them as ImageException. Position alone ties a
 * text to its enumerator, so both lists must change together.
 */
#include "imaging/error_texts.h"

#include <iterator>

#include "imaging/exception.h"
#include "imaging/format_text.h"

namespace talvik {

namespace {

constexpr const char* kErrorTexts[] = {
    "Invalid %s index %d",
    "No image to write",
    "File \"%s\" does not exist",
    "No stream to write to",
    "palette",
    "horizontal pixel",
    "vertical pixel",
    "extra",
    "Image type \"%s\" already exists",
    "Image type \"%s\" already has a reader class",
    "Image type \"%s\" already has a writer class",
    "Error while determining image type of stream: %s",
    "Can't determine image type of stream",
    "Error while reading stream: %s",
    "Error while writing stream: %s",
    "No palette available",
    "Invalid HTML color : %s",
};
// Catches a text added without its enumerator, but not two entries in swapped order.
static_assert(std::size(kErrorTexts) == StrInvalidHTMLColor + 1);

}  // namespace

const char* ErrorText(ErrorTextIndices index) { return kErrorTexts[index]; }

void RaiseIndexError(ErrorTextIndices what, int value) {
  // The %s is filled from the same table: StrPalette with 300 gives "Invalid palette index 300".
  throw ImageException(FormatText(ErrorText(StrInvalidIndex), ErrorText(what), value));
}

void RaiseImageError(ErrorTextIndices index) { throw ImageException(ErrorText(index)); }

}  // namespace talvik
