// The formats this build has, each by its description (format_description.h).
// A format whose codec is left out of the build is simply not listed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codecs/format_description.h"
#include "codecs/picture_codec.h"

namespace talvik {

// Every registered format, in the order they are listed to users.
const std::vector<const FormatDescription*>& RegisteredFormats();

// The whole-file codec of the window's pictures of the format; null for a
// format the window does not open.
const PictureCodec* PictureCodecOf(const FormatDescription& format);

// The formats the window opens, each with its picture codec, in the order
// they are listed: the window's file types.
const std::vector<const FormatDescription*>& PictureFormats();

// The most first bytes any format needs to recognise a file.
size_t LongestHead();

// The readable format whose check accepts the file's first bytes
// (LongestHead() of them, or the whole file when it is shorter); null when
// none does. A format this build writes but cannot read is no source.
const FormatDescription* FormatForHead(std::span<const uint8_t> head);

// The format that lists the extension (without the dot, any letter case);
// null when none does.
const FormatDescription* FormatForExtension(std::string_view extension);

// The format of the name (any letter case); null when this build has none.
const FormatDescription* FormatNamed(std::string_view name);

// The names of the formats that can be read, or written, joined by ", ":
// "BMP, JPEG, PNG".
std::string ReadableFormatNames();
std::string WritableFormatNames();

}  // namespace talvik
