#include "tools/batch/written_format_list.h"

#include "codecs/format_registry.h"

namespace talvik {

std::string JoinedInSentence(const std::vector<std::string_view>& words, std::string_view last) {
  std::string joined;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) joined += i + 1 == words.size() ? last : ", ";
    joined += words[i];
  }
  return joined;
}

bool BuildWrites(std::string_view name) {
  const FormatDescription* format = FormatNamed(name);
  return format != nullptr && format->CanWrite();
}

std::string WrittenFormatList(std::initializer_list<std::string_view> names) {
  std::vector<std::string_view> written;
  for (std::string_view name : names)
    if (BuildWrites(name)) written.push_back(name);
  return JoinedInSentence(written, " and ");
}

}  // namespace talvik
