#pragma once

#include <string>

#include "imaging/exception.h"

namespace talvik {

// A text that is not a number where one is needed.
class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// Raises EConvertError "\"<text>\" is an invalid integer".
[[noreturn]] void RaiseInvalidInteger(const std::string& text);

// The text as a signed 32-bit decimal integer (an optional sign, then digits).
// Raises EConvertError "\"<text>\" is an invalid integer" otherwise, also when
// the number does not fit.
int StrToInt(const std::string& text);

}  // namespace talvik
