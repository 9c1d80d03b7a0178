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

// Decides for a file found in a folder. Files named on the command line or
// in a list are not asked: they are tried, and fail with their own message.
// The answer comes from the name's extension; this is the place where the
// file's first bytes are to decide once formats are recognised by content.
PictureCheck CheckKnownPicture(const std::string& path);

}  // namespace talvik
