// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace talvik::testing {

class TempFolder {
public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as UTF-8 text.
  std::string Text() const;
  // Creates a file (and its folders) holding the bytes; answers its path.
  std::filesystem::path Write(const std::string& relative, const std::string& bytes) const;

private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::filesystem::path& path);

// The regular files under a folder and their bytes, by their "/"-separated
// paths relative to it.
std::map<std::string, std::string> TreeContents(const std::filesystem::path& folder);

}  // namespace talvik::testing
