// Wildcards in the names given to a program: Windows's shells hand "*" and
// "?" to the program as typed, and its users expect the program to expand
// them (a Windows name can hold neither). Other systems' shells expand
// them before the program starts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talvik {

// Whether the program expands the argument: on Windows, one with "*" or
// "?" in its last part; elsewhere none.
bool HasWildcards(const std::string& argument);

// The files and folders that the pattern's last part matches in the folder
// its other parts name ("photos\*.jpg", "IMG_00??.png"), "*" standing for
// any run of characters and "?" for any one, in any letter case on
// Windows; each written as the pattern's folder part followed by the name,
// in the order of their names. None when nothing matches.
std::vector<std::string> MatchingPaths(const std::string& pattern);

// The match of a name against a pattern of "*" and "?", character by
// character (UTF-16 units), case as given.
bool MatchesWildcards(std::u16string_view name, std::u16string_view pattern);

}  // namespace talvik
