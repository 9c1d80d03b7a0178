// The files a folder gives a batch, found one at a time, and what was
// passed over and why. With recursion, subfolders are walked depth first and
// each file carries the path of its subfolder, which its result keeps under
// the output folder.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace talvik {

class ResultNaming;

struct WalkedFile {
  std::string path;       // the folder as given, then the names below it
  std::string subfolder;  // the subfolders between, joined by the system's separator; "" directly in the folder
};

// What a walk passed over.
struct SkipCounts {
  size_t unknownType = 0;     // files that are not pictures of a known type
  size_t subfolders = 0;      // subfolders of a walk without recursion
  size_t linkedFolders = 0;   // links to folders, which a recursive walk does not follow
  size_t outputFolders = 0;   // the output folder inside the walked tree
  size_t unreadable = 0;      // entries and subfolders that cannot be read

  size_t Total() const { return unknownType + subfolders + linkedFolders + outputFolders + unreadable; }
};

// "<folder>: skipped N entries (A not a picture of a known type, ...)".
std::string SkipNote(const std::string& folder, const SkipCounts& counts);

class FolderWalk {
public:
  // The results' files are never taken as sources: a folder whose results
  // go into itself, or whose results' folder each name decides, is listed
  // whole before its first file is given, and a recursive walk does not
  // enter the folder the results go into (the naming must outlive the walk).
  FolderWalk(std::string folder, bool recursive, const ResultNaming& naming);
  ~FolderWalk();
  FolderWalk(const FolderWalk&) = delete;
  FolderWalk& operator=(const FolderWalk&) = delete;

  // False when the folder itself cannot be read.
  bool Opened() const { return opened_; }

  // The next file of a known type; none when the walk is over.
  std::optional<WalkedFile> Next();

  const SkipCounts& Skipped() const { return skipped_; }

private:
  class Level;
  bool Enter(const std::string& prefix, const std::string& subfolder);

  bool recursive_;
  const ResultNaming& naming_;
  std::vector<std::unique_ptr<Level>> levels_;
  SkipCounts skipped_;
  bool opened_;
};

}  // namespace talvik
