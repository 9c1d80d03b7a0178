/*
 * Serves the window's type list straight from the codecs' registry, and builds captions and search
 * masks from a type's first extension.
 */
#include "road/file_type.h"

#include <string_view>

#include "codecs/format_registry.h"
#include "imaging/exception.h"

namespace talvik {

namespace {

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Results of a type are written with its first extension, after the prefix.
std::string ExtensionAfter(std::string_view prefix, const FormatDescription& type) {
  std::string text(prefix);
  // front() needs at least one extension in the type's list.
  text.append(type.extensions.front());
  return text;
}

}  // namespace

const std::vector<const FormatDescription*>& WindowTypes() { return PictureFormats(); }

const FormatDescription& WindowTypeAt(int index) {
  const std::vector<const FormatDescription*>& types = WindowTypes();
  // Negative indices are refused before the cast to an unsigned type.
  if (index < 0 || static_cast<size_t>(index) >= types.size()) throw Exception("Unknown file type");
  return *types[static_cast<size_t>(index)];
}

std::string TypeCaption(const FormatDescription& type) {
  std::string caption = ExtensionAfter(".", type);
  // The dot passes through unchanged: ".jpg" becomes ".JPG".
  for (char& c : caption) c = UpperAscii(c);
  return caption;
}

std::string SearchMaskForType(const FormatDescription& type) { return ExtensionAfter("*.", type); }

}  // namespace talvik
