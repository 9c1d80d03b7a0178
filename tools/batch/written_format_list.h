// Names of formats for the help text, as far as this build writes them, so
// that an option is never offered for a format the build cannot write.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace talvik {

// The words joined as in a sentence, the last two by `last`:
// "bmp, jpg or png" for " or ".
std::string JoinedInSentence(const std::vector<std::string_view>& words, std::string_view last);

// Whether this build writes the format of the name.
bool BuildWrites(std::string_view name);

// The names among `names` of formats this build writes, in their order,
// joined as in a sentence: "JPEG, WebP and AVIF"; empty when it writes none.
std::string WrittenFormatList(std::initializer_list<std::string_view> names);

}  // namespace talvik
