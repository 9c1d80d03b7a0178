#pragma once

#include <optional>
#include <string>

#include "road/file_type.h"

namespace talvik {

struct BatchInput {
  std::string path;       // the source file (UTF-8)
  std::string entry;      // a separator and the file's name, as a list entry (a longer
                          // extension cut to three letters, as the naming rule reads it)
  std::string subfolder;  // where under the output folder its result goes; "" for the folder itself
};

// The source at the path, its result going into the subfolder.
BatchInput InputOf(const std::string& path, const std::string& subfolder);

// The type a source is written as by default: its own, from its extension;
// none when the extension names no type.
std::optional<FileType> SourceTypeOfPath(const std::string& path);

// Whether the path names a folder (or a link to one).
bool IsFolderPath(const std::string& path);

}  // namespace talvik
