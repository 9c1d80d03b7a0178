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

// The member function passed in picks the formats, so reading and writing share one loop; the
// separator goes only before the second and later names.
std::string NamesWhere(bool (FormatDescription::*can)() const) {
  std::string names;
  for (const FormatDescription* format : RegisteredFormats())
    if ((format->*can)()) names += (names.empty() ? "" : ", ") + std::string(format->name);
  return names;
}

// A format of the build, with the window's picture codec of it, if any. A
// format over a library that is asked only when needed (late) has here
// only its name, extensions and check of the first bytes; `late` gives its
// whole description, or null when the library does not offer it.
struct Registered {
  const FormatDescription* format;
  const PictureCodec* picture = nullptr;
  const FormatDescription* (*late)() = nullptr;
};

const FormatDescription* Offered(const Registered& registered) {
  return registered.late != nullptr ? registered.late() : registered.format;
}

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
  for (const LateFormat& heif : HeifFamilyFormats()) formats.push_back({heif.shape, nullptr, heif.offered});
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

// Every offered format, or those with a picture codec (never late).
std::vector<const FormatDescription*> FormatsWhere(bool withPicture) {
  std::vector<const FormatDescription*> formats;
  for (const Registered& registered : Built()) {
    if (withPicture && registered.picture == nullptr) continue;
    if (const FormatDescription* format = Offered(registered)) formats.push_back(format);
  }
  return formats;
}

// The first offered format whose name or first bytes pass `matches`, which
// is asked before a late format's library is.
template <typename Matches>
const FormatDescription* FirstOffered(Matches&& matches) {
  for (const Registered& registered : Built()) {
    if (!matches(*registered.format)) continue;
    if (const FormatDescription* format = Offered(registered); format != nullptr && matches(*format)) return format;
  }
  return nullptr;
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
  for (const Registered& registered : Built()) longest = std::max(longest, registered.format->headBytes);
  return longest;
}

const FormatDescription* FormatForHead(std::span<const uint8_t> head) {
  return FirstOffered([head](const FormatDescription& format) {
    return format.CanRead() && format.matchesHead(head.first(std::min(head.size(), format.headBytes)));
  });
}

const FormatDescription* FormatForExtension(std::string_view extension) {
  return FirstOffered([extension](const FormatDescription& format) {
    return std::any_of(format.extensions.begin(), format.extensions.end(),
                       [extension](std::string_view listed) { return SameIgnoringCase(listed, extension); });
  });
}

const FormatDescription* FormatNamed(std::string_view name) {
  return FirstOffered([name](const FormatDescription& format) { return SameIgnoringCase(format.name, name); });
}

std::string ReadableFormatNames() { return NamesWhere(&FormatDescription::CanRead); }

std::string WritableFormatNames() { return NamesWhere(&FormatDescription::CanWrite); }

}  // namespace talvik
