// Helpers for saving under faults: a folder of sources whose bytes can be
// compared before and after, and listings of folders.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "road/resize_file.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

// Every file of a folder (not recursing) with its bytes.
using FolderContent = std::map<std::string, std::string>;
FolderContent ContentOf(const std::filesystem::path& folder);

// A folder with one source of each type this build reads, 60 x 40 pixels.
class SourceFolder {
public:
  SourceFolder();
  const std::filesystem::path& Path() const { return folder_.Path(); }
  // The source with this file name, resized to its own size (width and
  // height "0") into the given type at 24 bits.
  ResizeRequest Request(const std::string& name, FileType outputType) const;

private:
  TempFolder folder_;
};

// The message of the exception the code raises ("" when it raises none).
std::string MessageOf(const std::function<void()>& code);

}  // namespace talvik::testing
