// Names of formats for the help text, as far as this build writes them, so
// that an option is never offered for a format the build cannot write.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace talvik {

// Whether this build writes the format of the name.
bool BuildWrites(std::string_view name);

// The names among `names` of formats this build writes, in their order,
// joined as in a sentence: "JPEG, WebP and AVIF"; empty when it writes none.
std::string WrittenFormatList(std::initializer_list<std::string_view> names);

}  // namespace talvik
