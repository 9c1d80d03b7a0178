#pragma once

#include <string>

namespace talvik {

// The base name of a result. entry is a list entry (a separator, the file's
// name, and a dot with a three-letter extension at its end); newName is the
// optional new base name typed by the user.
// - No new name: the entry up to its extension, cut at the first ".", with
//   every "/" and "\" left out ("_1" when that leaves nothing).
// - A new name: the name without ".", "/", "\", control characters and
//   < > : " | ? * ("_" when that leaves nothing), followed by the digits that
//   end the source's stem ("_0" when there are none): "trip" for
//   \IMG_0042.jpg gives trip0042.
std::string OutputBaseName(const std::string& entry, const std::string& newName);

}  // namespace talvik
