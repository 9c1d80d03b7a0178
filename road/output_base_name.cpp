#include "road/output_base_name.h"

#include <string_view>

namespace talvik {

namespace {

constexpr size_t kExtensionLength = 4;  // "." and three letters

constexpr unsigned char kFirstPrintable = 0x20;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters 1 .. L - 4 (0-based: 0 .. L - 5) of the entry.
size_t StemEnd(const std::string& entry) {
  return entry.size() > kExtensionLength ? entry.size() - kExtensionLength : 0;
}

std::string NameFromEntry(const std::string& entry) {
  std::string result;
  for (size_t i = 0; i < StemEnd(entry); ++i) {
    const char c = entry[i];
    if (c == '.') break;
    if (!IsSeparator(c)) result += c;
  }
  return result.empty() ? "_1" : result;
}

// The run of digits that ends the stem (entry characters 2 .. L - 4).
std::string TrailingStemDigits(const std::string& entry) {
  const size_t end = StemEnd(entry);
  size_t start = end;
  while (start > 1 && IsDigit(entry[start - 1])) --start;
  return entry.substr(start, end - start);
}

// Characters a file name may not hold on Windows besides the separators:
// control characters and < > : " | ? *. The rule is the same everywhere, so a
// name gives the same result on every system.
bool IsForbiddenInFileName(char c) {
  constexpr std::string_view kForbidden = "<>:\"|?*";
  return static_cast<unsigned char>(c) < kFirstPrintable || kForbidden.find(c) != std::string_view::npos;
}

std::string CleanNewName(const std::string& newName) {
  std::string cleaned;
  for (char c : newName)
    if (c != '.' && !IsSeparator(c) && !IsForbiddenInFileName(c)) cleaned += c;
  return cleaned.empty() ? "_" : cleaned;
}

}  // namespace

std::string OutputBaseName(const std::string& entry, const std::string& newName) {
  if (newName.empty()) return NameFromEntry(entry);
  const std::string digits = TrailingStemDigits(entry);
  return CleanNewName(newName) + (digits.empty() ? "_0" : digits);
}

}  // namespace talvik
