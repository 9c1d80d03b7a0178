#include "tools/batch/option_number.h"

#include <stdexcept>

namespace talvik {

namespace {

// More digits than any option's range needs, and fewer than overflow.
constexpr size_t kMostDigits = 10;

}  // namespace

int ParseOptionNumber(const std::string& option, const std::string& text, int low, int high) {
  if (text.empty() || text.size() > kMostDigits || text.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
  const long long value = std::stoll(text);
  if (value < low || value > high)
    throw std::invalid_argument(option + " must be from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<int>(value);
}

}  // namespace talvik
