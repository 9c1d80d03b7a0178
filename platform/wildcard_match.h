// The one matcher of names against patterns in which "*" stands for any run
// of characters (and, where asked, "?" for any one): iterative, with one
// backtrack point, so that no pattern costs more than the name's length
// times the pattern's, and never recursive, whatever the pattern.
#pragma once

#include <cstddef>
#include <string_view>

namespace talvik {

// `same(patternCharacter, nameCharacter)` compares two characters (case
// folded as the caller wants).
template <typename Char, typename Same>
bool MatchesPattern(std::basic_string_view<Char> name, std::basic_string_view<Char> pattern, Same same,
                    bool questionMarks) {
  constexpr auto kNone = std::basic_string_view<Char>::npos;
  size_t n = 0, p = 0;
  size_t star = kNone, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == Char('*')) {
      star = p++;
      starName = n;
    } else if (p < pattern.size() && ((questionMarks && pattern[p] == Char('?')) || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != kNone) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == Char('*')) ++p;
  return p == pattern.size();
}

}  // namespace talvik
