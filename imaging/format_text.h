#pragma once

#include <string>

namespace talvik {

// printf-style formatting into a std::string, for messages with %s and %d.
std::string FormatText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

}  // namespace talvik
