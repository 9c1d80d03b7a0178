/*
 * Matches a file's first bytes against the registered formats; failing to open or read the file is
 * an answer here, not an exception.
 */
#include "tools/batch/known_picture.h"

#include <vector>

#include "codecs/format_registry.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"

namespace talvik {

PictureCheck CheckKnownPicture(const std::string& path) {
  std::vector<uint8_t> head(LongestHead());
  try {
    FileStream file(PathFromUtf8(path), FileMode::OpenRead);
    // Cut to what was read, so a short file is not matched with zero padding.
    head.resize(file.Read(head.data(), head.size()));
  } catch (...) {
    return PictureCheck::Unreadable;
  }
  const FormatDescription* format = FormatForHead(head);
  return format != nullptr && format->CanRead() ? PictureCheck::Known : PictureCheck::UnknownType;
}

}  // namespace talvik
