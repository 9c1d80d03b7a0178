/*
 * Reads a decimal text digit by digit into a 64-bit sum and raises one and the same error for
 * whatever it refuses.
 */
#include "road/integer_text.h"

#include <cstdint>
#include <limits>

namespace talvik {

void RaiseInvalidInteger(const std::string& text) { throw EConvertError("\"" + text + "\" is an invalid integer"); }

int StrToInt(const std::string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) RaiseInvalidInteger(text);
  int64_t value = 0;
  // The negative range reaches one further: -2147483648 passes, 2147483648 does not. Tested after
  // each digit, the sum cannot outgrow 64 bits.
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') RaiseInvalidInteger(text);
    value = value * 10 + (text[i] - '0');
    if (value > limit) RaiseInvalidInteger(text);
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace talvik
