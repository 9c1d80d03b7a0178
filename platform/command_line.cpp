/*
 * Collects the arguments after the program's name, with one implementation for Windows and one for
 * other systems.
 */
#include "platform/command_line.h"

#if defined(_WIN32)
#include <windows.h>
#include <shellapi.h>
#endif

#include <memory>

namespace talvik {

#if defined(_WIN32)

namespace {

std::string Utf8FromWide(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The size includes the terminating zero, so 1 means empty text and 0 a failed conversion.
  if (size <= 1) return std::string();
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
  result.pop_back();  // the terminating zero
  return result;
}

struct LocalFreer {
  // CommandLineToArgvW puts the pointers and their strings in one block, so one LocalFree releases
  // both.
  void operator()(wchar_t** block) const { LocalFree(block); }
};

}  // namespace

std::vector<std::string> CommandLineArguments(int, char*[]) {
  int count = 0;
  const std::unique_ptr<wchar_t*, LocalFreer> wide(CommandLineToArgvW(GetCommandLineW(), &count));
  std::vector<std::string> arguments;
  for (int i = 1; wide && i < count; ++i) arguments.push_back(Utf8FromWide(wide.get()[i]));
  return arguments;
}

#else

std::vector<std::string> CommandLineArguments(int argc, char* argv[]) {
  // With argc 0 both ends are argv, which gives an empty list.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

#endif

}  // namespace talvik
