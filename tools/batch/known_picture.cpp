/*
 * Tells whether a file counts as a picture the program reads: the extension decides first, and
 * only when it does not is the file opened and its first bytes matched.
 */
#include "tools/batch/known_picture.h"

#include <vector>

#include "codecs/format_registry.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "platform/picture.h"

namespace talvik {

namespace {

bool NamedAsReadablePicture(const std::string& path) {
  const FormatDescription* format = FormatForExtension(ExtensionOfPath(path));
  return format != nullptr && format->CanRead();
}

}  // namespace

PictureCheck CheckKnownPicture(const std::string& path) {
  if (NamedAsReadablePicture(path)) return PictureCheck::Known;
  std::vector<uint8_t> head(LongestHead());
  try {
    FileStream file(PathFromUtf8(path), FileMode::OpenRead);
    // A short file gives fewer bytes than asked for; only those are matched, not the buffer's
    // zeros.
    head.resize(file.Read(head.data(), head.size()));
  } catch (...) {
    return PictureCheck::Unreadable;
  }
  const FormatDescription* format = FormatForHead(head);
  return format != nullptr && format->CanRead() ? PictureCheck::Known : PictureCheck::UnknownType;
}

}  // namespace talvik
