#include "tools/batch/written_format_list.h"

#include <vector>

#include "codecs/format_registry.h"

namespace talvik {

bool BuildWrites(std::string_view name) {
  const FormatDescription* format = FormatNamed(name);
  return format != nullptr && format->CanWrite();
}

std::string WrittenFormatList(std::initializer_list<std::string_view> names) {
  std::vector<std::string_view> written;
  for (std::string_view name : names)
    if (BuildWrites(name)) written.push_back(name);
  std::string list;
  for (size_t i = 0; i < written.size(); ++i) {
    if (i > 0) list += i + 1 == written.size() ? " and " : ", ";
    list += written[i];
  }
  return list;
}

}  // namespace talvik
