/*
 * Reads a text digit by digit into a 64-bit value, raising at the first character or magnitude
 * that a signed 32-bit integer cannot take.
 */
#include "road/integer_text.h"

#include <cstdint>
#include <limits>

namespace talvik {

int StrToInt(const std::string& text) {
  const auto invalid = [&] { return EConvertError("\"" + text + "\" is an invalid integer"); };
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) throw invalid();
  int64_t value = 0;
  const int64_t limit = negative ? -int64_t{std::numeric_limits<int32_t>::min()} : std::numeric_limits<int32_t>::max();
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') throw invalid();
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so value never grows far past the limit and int64_t cannot
    // overflow, however long the text.
    if (value > limit) throw invalid();
  }
  return static_cast<int>(negative ? -value : value);
}

}  // namespace talvik
