/*
 * Walks the format registry afresh on each call, keeps the writable formats in registry order, and
 * joins their names or first extensions into one phrase.
 */
#include "tools/batch/written_format_list.h"

#include "codecs/format_registry.h"

namespace talvik {

std::string JoinedInSentence(const std::vector<std::string_view>& words, std::string_view last) {
  std::string joined;
  for (size_t i = 0; i < words.size(); ++i) {
    // With three words, i = 1 adds ", " and i = 2 adds `last`; two words get `last` alone, one
    // word no separator.
    if (i > 0) joined += i + 1 == words.size() ? last : ", ";
    joined += words[i];
  }
  return joined;
}

std::string WrittenTypeList() {
  std::vector<std::string_view> names;
  // A writable format must list at least one extension, since front() on an empty list is
  // undefined.
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanWrite()) names.push_back(format->extensions.front());
  return JoinedInSentence(names, " or ");
}

std::string WrittenFormatsWith(bool (*has)(const FormatDescription&), std::string_view last) {
  std::vector<std::string_view> names;
  // CanWrite() is tested first, so `has` is asked only about writable formats.
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanWrite() && has(*format)) names.push_back(format->name);
  return JoinedInSentence(names, last);
}

std::vector<const FormatDescription*> WrittenFormatsTaking(bool EncoderSettingsTaken::*setting) {
  std::vector<const FormatDescription*> formats;
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanWrite() && format->takes.*setting) formats.push_back(format);
  return formats;
}

std::string WrittenFormatList(bool EncoderSettingsTaken::*setting) {
  std::vector<std::string_view> names;
  for (const FormatDescription* format : WrittenFormatsTaking(setting)) names.push_back(format->name);
  return JoinedInSentence(names, " and ");
}

}  // namespace talvik
