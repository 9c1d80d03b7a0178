// UTF-16 at the edge to the Windows API, UTF-8 inside.
#pragma once

#include <string>

namespace talvik {

std::wstring Utf16(const std::string& utf8);
std::string Utf8(const std::wstring& utf16);

}  // namespace talvik
