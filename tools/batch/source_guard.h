// The files a run must never replace when it overwrites results that are
// in its way (--on-exist overwrite): its sources. They are the files named
// as inputs, every source found so far, and the pictures of the folders
// among its inputs (below them too with --recursive), found or still to
// come. A list's entries count from the moment they are read.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "platform/file_identity.h"

namespace talvik {

struct BatchOptions;

class SourceGuard {
public:
  // The command line's inputs are known at once.
  explicit SourceGuard(const BatchOptions& options);

  // A source or a walked folder the run has found; safe from any thread.
  void TookSource(const std::string& path);
  void TookFolder(const std::string& path);

  // Whether the file at the target is a source of the run, or one it would
  // take from a folder of its inputs.
  bool Guards(const std::filesystem::path& target) const;

private:
  bool InGuardedFolder(const std::filesystem::path& target) const;

  bool recursive_;
  mutable std::mutex mutex_;
  std::set<FileIdentity> sources_;
  std::set<FileIdentity> folders_;
};

}  // namespace talvik
