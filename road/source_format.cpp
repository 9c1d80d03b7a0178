/*
 * Finds a source's format in two steps: by name before the file is opened, then by content if the
 * first step gave null. Both refuse a format that cannot be read.
 */
#include "road/source_format.h"

#include <vector>

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "platform/picture.h"

namespace talvik {

const FormatDescription* FormatFromName(const ResizeRequest& request) {
  if (request.recogniseByContent) return nullptr;
  const FormatDescription* format = FormatForExtension(ExtensionOfPath(request.sourcePath));
  if (format == nullptr || !format->CanRead()) throw Exception("Unknown picture extension");
  return format;
}

const FormatDescription& SourceFormat(const FormatDescription* named, Stream& stream) {
  if (named != nullptr) return *named;
  const int64_t start = stream.Position();
  std::vector<uint8_t> head(LongestHead());
  // A file shorter than the longest head is matched on the bytes it has, without zero padding.
  head.resize(stream.Read(head.data(), head.size()));
  stream.SetPosition(start);
  const FormatDescription* format = FormatForHead(head);
  if (format == nullptr || !format->CanRead())
    throw ImageException("Not a picture of a known format (" + ReadableFormatNames() + ")");
  return *format;
}

}  // namespace talvik
