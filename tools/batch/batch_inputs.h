#pragma once

#include <string>

namespace talvik {

struct BatchInput {
  std::string path;       // the source file (UTF-8)
  std::string entry;      // a separator and the file's name, as a list entry (a longer
                          // extension cut to three letters, as the naming rule reads it)
  std::string subfolder;  // where under the output folder its result goes; "" for the folder itself
};

// The source at the path, its result going into the subfolder.
BatchInput InputOf(const std::string& path, const std::string& subfolder);

// Whether the path names a folder (or a link to one).
bool IsFolderPath(const std::string& path);

}  // namespace talvik
