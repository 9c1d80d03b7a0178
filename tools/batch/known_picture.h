// The one question a folder's files are asked before they join a batch:
// is this a picture of a format the program reads?
#pragma once

#include <string>

namespace talvik {

enum class PictureCheck {
  Known,        // a source: a picture by its name or its bytes
  UnknownType,  // not a picture of a known type
  Unreadable,   // the file cannot be read to tell
};

// Decides for a file found in a folder. A file named as a picture of a
// format the program reads (by its extension, in any letter case) is a
// source whatever it holds, so that a damaged one fails by its name like a
// file named on the command line; any other file is a source when its
// first bytes are those of such a picture. Files named on the command line
// or in a list are not asked: they are tried, and fail with their own
// message.
PictureCheck CheckKnownPicture(const std::string& path);

}  // namespace talvik
