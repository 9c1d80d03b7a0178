#pragma once

#include <string>

namespace talvik {

struct BatchInput {
  std::string path;       // the source file (UTF-8), as it is opened
  std::string name;       // the source in shards, journals and reports: its path relative to the
                          // root (--root), else the path as given or as found in a folder
  std::string entry;      // a separator and the file's name, as a list entry (a longer
                          // extension cut to three letters, as the naming rule reads it)
  std::string subfolder;  // where under the output folder its result goes; "" for the folder itself
};

// The source at the path, known by the name, its result going into the subfolder.
BatchInput InputOf(const std::string& path, const std::string& name, const std::string& subfolder);

// Whether the path names a folder (or a link to one).
bool IsFolderPath(const std::string& path);

}  // namespace talvik
