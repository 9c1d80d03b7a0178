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
#if TALVIK_WITH_JXL
#include "codecs/jxl/jxl_description.h"
#endif

namespace talvik {

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string NamesWhere(bool (FormatDescription::*can)() const) {
  std::string names;
  for (const FormatDescription* format : RegisteredFormats())
    if ((format->*can)()) names += (names.empty() ? "" : ", ") + std::string(format->name);
  return names;
}

// A format of the build, with the window's picture codec of it, if any.
struct Registered {
  const FormatDescription* format;
  const PictureCodec* picture = nullptr;
};

// The formats of the codecs built in; those over a library that can do
// less in this build list only what it can do.
std::vector<Registered> BuiltFormats() {
  std::vector<Registered> formats = {
      {&BmpDescription(), &BmpPictureCodec()},
#if TALVIK_WITH_JPEG
      {&JpegDescription(), &JpegPictureCodec()},
#endif
      {&PngDescription(), &PngPictureCodec()},
#if TALVIK_WITH_TIFF
      {&TiffDescription()},
#endif
#if TALVIK_WITH_WEBP
      {&WebpDescription()},
#endif
#if TALVIK_WITH_GIF
      {&GifDescription()},
#endif
  };
#if TALVIK_WITH_HEIF
  for (const FormatDescription* heif : HeifFamilyDescriptions()) formats.push_back({heif});
#endif
#if TALVIK_WITH_JXL
  formats.push_back({&JxlDescription()});
#endif
  return formats;
}

const std::vector<Registered>& Built() {
  static const std::vector<Registered> formats = BuiltFormats();
  return formats;
}

std::vector<const FormatDescription*> FormatsWhere(bool withPicture) {
  std::vector<const FormatDescription*> formats;
  for (const Registered& registered : Built())
    if (!withPicture || registered.picture != nullptr) formats.push_back(registered.format);
  return formats;
}

}  // namespace

const std::vector<const FormatDescription*>& RegisteredFormats() {
  static const std::vector<const FormatDescription*> formats = FormatsWhere(false);
  return formats;
}

const PictureCodec* PictureCodecOf(const FormatDescription& format) {
  for (const Registered& registered : Built())
    if (registered.format == &format) return registered.picture;
  return nullptr;
}

const std::vector<const FormatDescription*>& PictureFormats() {
  static const std::vector<const FormatDescription*> formats = FormatsWhere(true);
  return formats;
}

size_t LongestHead() {
  size_t longest = 0;
  for (const FormatDescription* format : RegisteredFormats()) longest = std::max(longest, format->headBytes);
  return longest;
}

const FormatDescription* FormatForHead(std::span<const uint8_t> head) {
  for (const FormatDescription* format : RegisteredFormats())
    if (format->CanRead() && format->matchesHead(head.first(std::min(head.size(), format->headBytes)))) return format;
  return nullptr;
}

const FormatDescription* FormatForExtension(std::string_view extension) {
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
