/*
 * Ties each file type to one extension and derives the rest from it: the search mask, the format
 * and the graphic. Each lookup goes through FileTypeAtIndex, so an out-of-range value throws
 * before the table is read.
 */
#include "road/file_type.h"

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "platform/picture.h"

namespace talvik {

namespace {

// Indexed by FileType's values, so the order must follow the enumeration: 1 gives "jpg".
const char* const kExtensions[] = {"bmp", "jpg", "png"};

// The type's index, checked: a value cast from outside the enumeration is refused.
int CheckedIndex(FileType type) { return static_cast<int>(FileTypeAtIndex(static_cast<int>(type))); }

const char* ExtensionText(FileType type) { return kExtensions[CheckedIndex(type)]; }

}  // namespace

FileType FileTypeAtIndex(int index) {
  // Png is the upper bound: a type added after it needs this test widened.
  if (index < 0 || index > static_cast<int>(FileType::Png)) throw Exception("Unknown file type");
  return static_cast<FileType>(index);
}

std::string SearchMaskForType(FileType type) { return std::string("*.") + ExtensionText(type); }

std::string ExtensionForType(FileType type) { return ExtensionText(type); }

const FormatDescription& FormatOfType(FileType type) {
  const FormatDescription* format = FormatForExtension(ExtensionText(type));
  if (format == nullptr) throw Exception("Unknown picture extension");
  return *format;
}

std::unique_ptr<Graphic> CreateGraphicForType(FileType type) {
  return CreateGraphicForExtension(ExtensionText(type));
}

}  // namespace talvik
