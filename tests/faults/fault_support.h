// Helpers for saving under faults: a folder of sources whose bytes can be
// compared before and after, listings of folders, and a child process in
// which a test may change its mounts or limits without touching the runner.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "road/resize_file.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

// Every file of a folder (not recursing) with its bytes.
using FolderContent = std::map<std::string, std::string>;
FolderContent ContentOf(const std::filesystem::path& folder);

// A folder with one source of each type, 60 x 40 pixels.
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

// Runs the body in a forked child and answers the text it returned; a body
// that raises answers "raised: <message>". The child ends without running
// any of the parent's cleanup.
std::string RunInChild(const std::function<std::string()>& body);

// The message of the exception the code raises ("" when it raises none).
std::string MessageOf(const std::function<void()>& code);

// In a child only: gives the child a mount namespace of its own so that its
// mounts vanish with it. Answers "" or the reason it is not possible here.
std::string EnterPrivateMounts();

}  // namespace talvik::testing
