// Names of formats for the help text, from the registry: the formats this
// build writes whose encoder takes a setting, so that an option is never
// offered for a format the build cannot write.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "codecs/format_description.h"

namespace talvik {

// The words joined as in a sentence, the last two by `last`:
// "bmp, jpg or png" for " or ".
std::string JoinedInSentence(const std::vector<std::string_view>& words, std::string_view last);

// The extensions results of the formats this build writes get, as a
// sentence: "bmp, jpg or png".
std::string WrittenTypeList();

// The names of the formats this build writes that have what `has` asks,
// joined as in a sentence by `last`: "PNG or TIFF".
std::string WrittenFormatsWith(bool (*has)(const FormatDescription&), std::string_view last);

// The formats this build writes whose encoder takes the setting, in the
// registry's order.
std::vector<const FormatDescription*> WrittenFormatsTaking(bool EncoderSettingsTaken::*setting);

// Their names joined as in a sentence: "JPEG, WebP and AVIF"; empty when
// there are none.
std::string WrittenFormatList(bool EncoderSettingsTaken::*setting);

}  // namespace talvik
