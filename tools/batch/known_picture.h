// The one question a folder's files are asked before they join a batch:
// is this a picture of a format the program reads?
#pragma once

#include <string>

namespace talvik {

enum class PictureCheck {
  Known,        // a format the program reads
  UnknownType,  // not a picture of a known type
  Unreadable,   // the file cannot be read to tell
};

// Decides for a file found in a folder, by its first bytes whatever its
// name. Files named on the command line or in a list are not asked: they
// are tried, and fail with their own message.
PictureCheck CheckKnownPicture(const std::string& path);

}  // namespace talvik
