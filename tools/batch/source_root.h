// Sources named by their place in an archive: with a root folder, each source
// is known by its path relative to the root, written with "/" on every
// system. That name, not the spelling of the path (a mount point, "./", a
// doubled separator), keys the shard, the journal and the report, and the
// folder part of it is where the result goes under the output folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace talvik {

class SourceRoot {
public:
  // The root as given; a relative root is taken from the working folder.
  explicit SourceRoot(const std::string& root);

  // The path at which an input is opened: a relative input lies under the
  // root, an absolute one is taken as it is.
  std::string PathOf(const std::string& input) const;

  // The name of the file or folder at the path (as PathOf gives it): its
  // path relative to the root, "/"-separated, without "." and ".." steps;
  // "" for the root itself. None when it lies outside the root, by its
  // spelling and by the folders it resolves to.
  std::optional<std::string> NameOf(const std::string& path) const;

  // The name of an input: NameOf(PathOf(input)), at once for a relative
  // input spelled plainly.
  std::optional<std::string> NameOfInput(const std::string& input) const;

  // "Outside the root folder "<root>"": why an input has no name.
  std::string OutsideMessage() const;

private:
  std::string given_;
  std::filesystem::path workingFolder_;  // read once: relative paths are taken from it
  std::filesystem::path root_;           // absolute, lexically normal
};

// The name of a file below a named folder: "a/b" + "c/d.png" -> "a/b/c/d.png"
// (the folder's name may be empty, the root itself). The subfolder and the
// file name come from a folder walk, in the system's separators.
std::string NameBelow(const std::string& folderName, const std::string& subfolder, const std::string& fileName);

// The folder part of a name, where its result goes: "a/b/c.png" -> "a/b".
std::string FolderOfName(const std::string& name);

}  // namespace talvik
