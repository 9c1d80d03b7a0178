// A reader of flat JSON objects (string, whole-number and string-array
// members), strict
// enough to reject a line that a JSON parser would reject.
#pragma once

#include <map>
#include <optional>
#include <string>

namespace talvik::testing {

// The members of the object, numbers as their digits, arrays as their
// strings each followed by a line feed; none when the text is
// not one JSON object of that kind.
std::optional<std::map<std::string, std::string>> ParseFlatJson(const std::string& text);

}  // namespace talvik::testing
