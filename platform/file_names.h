// Conversions between the UTF-8 text the program keeps and file system paths,
// and the folders the program writes to.
#pragma once

#include <filesystem>
#include <string>

namespace talvik {

std::filesystem::path PathFromUtf8(const std::string& text);
std::string Utf8FromPath(const std::filesystem::path& path);

// True when a regular file (not a folder) exists at the path.
bool FileExists(const std::string& path);

// The folder that holds the running program's executable file, whatever the
// working directory is.
std::filesystem::path ProgramFolder();

}  // namespace talvik
