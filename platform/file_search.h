// The folder search behind the image list: the files directly in one folder
// whose names match a mask, in the order the operating system lists them.
#pragma once

#include <string>
#include <vector>

namespace talvik {

// The separator this system puts between a folder and a name.
char NativeSeparator();
bool IsPathSeparator(char c);

// Case-insensitive (ASCII letters) match of a file name against a mask in
// which '*' stands for any run of characters and every other character must
// match literally.
bool MatchesMask(const std::string& name, const std::string& mask);

// The folder as the start of its entries' paths: the folder, and a
// separator unless it ends with one already ("C:" gives "C:\" on Windows).
std::string FolderPrefix(const std::string& folder);

// Full paths (UTF-8) of the entries of folder that are not folders themselves,
// hidden ones included, whose names match the mask, in the order the system
// lists them. Each is FolderPrefix(folder) followed by the name, and the
// folder is read under that prefix. A folder that cannot be read, or does
// not exist, yields no results.
std::vector<std::string> FindFiles(const std::string& folder, const std::string& mask);

// The tail of a path from its last separator on ("C:\a\b.png" -> "\b.png"
// on Windows, "/a/b.png" -> "/b.png"); a path without separator is returned
// whole. A backslash separates only on Windows: elsewhere it is a character
// of the name, as the file system takes it.
std::string FileNameOfPath(const std::string& path);

}  // namespace talvik
