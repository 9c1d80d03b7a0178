/*
 * Gathers the descriptions of the formats built in and finds one by a file's first bytes, an
 * extension or a name. Each lookup walks the list from RegisteredFormats in order, so the first
 * match wins. Callers get pointers to the descriptions, not copies, or null when none fits.
 */
#include "codecs/format_registry.h"

#include <algorithm>

#include "codecs/bmp/bmp_description.h"
#include "codecs/png/png_description.h"
// The one place that knows which formats are built: CMake defines these for
// this file alone.
#if TALVIK_WITH_JPEG
#include "codecs/jpeg/jpeg_description.h"
#endif
#if TALVIK_WITH_TIFF
#include "codecs/tiff/tiff_description.h"
#endif
#if TALVIK_WITH_WEBP
#include "codecs/webp/webp_description.h"
#endif
#if TALVIK_WITH_GIF
#include "codecs/gif/gif_description.h"
#endif
#if TALVIK_WITH_HEIF
#include "codecs/heif/heif_description.h"
#endif

namespace talvik {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The member function passed in picks the formats, so reading and writing share one loop; the
// separator goes only before the second and later names.
std::string NamesWhere(bool (FormatDescription::*can)() const) {
  std::string names;
  for (const FormatDescription* format : RegisteredFormats())
    if ((format->*can)()) names += (names.empty() ? "" : ", ") + std::string(format->name);
  return names;
}

// The formats of the codecs built in; those over a library that can do
// less in this build list only what it can do.
std::vector<const FormatDescription*> BuiltFormats() {
  std::vector<const FormatDescription*> formats = {
      &BmpDescription(),
#if TALVIK_WITH_JPEG
      &JpegDescription(),
#endif
      &PngDescription(),
#if TALVIK_WITH_TIFF
      &TiffDescription(),
#endif
#if TALVIK_WITH_WEBP
      &WebpDescription(),
#endif
#if TALVIK_WITH_GIF
      &GifDescription(),
#endif
  };
#if TALVIK_WITH_HEIF
  // This family gives a list of its own, so it is appended after the fixed entries.
  const std::vector<const FormatDescription*> heif = HeifFamilyDescriptions();
  formats.insert(formats.end(), heif.begin(), heif.end());
#endif
  return formats;
}

}  // namespace

const std::vector<const FormatDescription*>& RegisteredFormats() {
  // Built on the first call; later calls return the same list.
  static const std::vector<const FormatDescription*> formats = BuiltFormats();
  return formats;
}

size_t LongestHead() {
  size_t longest = 0;
  for (const FormatDescription* format : RegisteredFormats()) longest = std::max(longest, format->headBytes);
  return longest;
}

const FormatDescription* FormatForHead(std::span<const uint8_t> head) {
  // CanRead is tested first, so a write-only format's matchesHead is not called. Each check sees
  // at most its own headBytes: GIF gets 6 bytes of a longer head, and a 4-byte file is passed as
  // 4.
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanRead() && format->matchesHead(head.first(std::min(head.size(), format->headBytes)))) return format;
  return nullptr;
}

const FormatDescription* FormatForExtension(std::string_view extension) {
  // Formats that can only be read or only be written match too, so a caller that needs either must
  // test CanRead or CanWrite.
  for (const FormatDescription* format : RegisteredFormats())
    for (std::string_view listed : format->extensions)
      if (SameIgnoringCase(listed, extension)) return format;
  return nullptr;
}

const FormatDescription* FormatNamed(std::string_view name) {
  for (const FormatDescription* format : RegisteredFormats())
    if (SameIgnoringCase(format->name, name)) return format;
  return nullptr;
}

std::string ReadableFormatNames() { return NamesWhere(&FormatDescription::CanRead); }

std::string WritableFormatNames() { return NamesWhere(&FormatDescription::CanWrite); }

}  // namespace talvik
