// The library's warnings about damaged files, in the user's words: one
// kind each for data that ends early, corrupt data, and bytes between
// markers that belong to none. Other warnings (a newer JFIF version, an
// unusual colour transform) are about files that decode as they are and
// are not reported.
#pragma once

#include <string>
#include <vector>

namespace talvik {

// A set of warning kinds, one bit each.
using JpegWarnings = unsigned;

// The kind of the library's message code, given the kinds met before, or 0
// for one that is not reported: a data segment cut by the end of the file
// is part of the file ending early.
JpegWarnings JpegWarningOf(int messageCode, JpegWarnings before);

// The texts of the kinds in the set, in a fixed order.
std::vector<std::string> JpegWarningTexts(JpegWarnings warnings);

}  // namespace talvik
