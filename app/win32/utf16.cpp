/*
 * Converts whole strings between UTF-8 and UTF-16 in two calls each way: the first only measures,
 * and the second fills a string of that size.
 */
#include "app/win32/utf16.h"

#include <windows.h>

#include <climits>

namespace talvik {

std::wstring Utf16(const std::string& utf8) {
  // The API takes an int length and rejects zero, so empty and oversized input both give an empty
  // string.
  if (utf8.empty() || utf8.size() > INT_MAX) return std::wstring();
  const int length = static_cast<int>(utf8.size());
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  std::wstring result(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, result.data(), size);
  return result;
}

std::string Utf8(const std::wstring& utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return std::string();
  const int length = static_cast<int>(utf16.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, result.data(), size, nullptr, nullptr);
  return result;
}

}  // namespace talvik
