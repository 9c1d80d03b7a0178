#pragma once

#include <string>
#include <optional>
#include <vector>

#include "road/file_type.h"

namespace talvik {

struct BatchInput {
  std::string path;   // the source file (UTF-8)
  std::string entry;  // a separator and the file's name, as a list entry (a longer
                      // extension cut to three letters, as the naming rule reads it)
};

// Files as given; folders as the files directly in them whose extension
// names a type (bmp, png, and jpg, jpeg, jpe or jfif) in any letter case, in
// the folder search's order.
std::vector<BatchInput> ExpandInputs(const std::vector<std::string>& inputs);

// The type a source is written as by default: its own, from its extension;
// none when the extension names no type.
std::optional<FileType> SourceTypeOfPath(const std::string& path);

}  // namespace talvik
