// The message table of the image model and the codec frame.
#pragma once

#include <string>

namespace talvik {

enum ErrorTextIndices {
  StrInvalidIndex,
  StrNoImageToWrite,
  StrNoFile,
  StrNoStream,
  StrPalette,
  StrImageX,
  StrImageY,
  StrImageExtra,
  StrTypeAlreadyExist,
  StrTypeReaderAlreadyExist,
  StrTypeWriterAlreadyExist,
  StrCantDetermineType,
  StrNoCorrectReaderFound,
  StrReadWithError,
  StrWriteWithError,
  StrNoPaletteAvailable,
  StrInvalidHTMLColor,
};

// The raw text of an entry, with its %s / %d placeholders.
const char* ErrorText(ErrorTextIndices index);

// "Invalid <what> index <value>", where what is StrPalette, StrImageX or StrImageY.
[[noreturn]] void RaiseIndexError(ErrorTextIndices what, int value);

// Raises an ImageException with the entry's text (for entries without placeholders).
[[noreturn]] void RaiseImageError(ErrorTextIndices index);

}  // namespace talvik
