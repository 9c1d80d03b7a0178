/*
 * Remembers sources and folders by file identity rather than by spelling, so a target reached by
 * another path is still recognised. The constructor records the inputs, TookSource and TookFolder
 * add what is found later, and Guards asks both sets under one mutex.
 */
#include "tools/batch/source_guard.h"

#include <system_error>

#include "platform/file_names.h"
#include "tools/batch/batch_inputs.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/known_picture.h"
#include "tools/batch/source_root.h"

namespace talvik {

namespace fs = std::filesystem;

SourceGuard::SourceGuard(const BatchOptions& options) : recursive_(options.recursive) {
  std::optional<SourceRoot> root;
  if (!options.root.empty()) root.emplace(options.root);
  for (const std::string& input : options.inputs) {
    // Inputs are resolved against the root first, since a relative one lies under it.
    const std::string path = root ? root->PathOf(input) : input;
    if (IsFolderPath(path))
      TookFolder(path);
    else
      TookSource(path);
  }
}

void SourceGuard::TookSource(const std::string& path) {
  if (const std::optional<FileIdentity> identity = IdentityOf(PathFromUtf8(path))) {
    std::lock_guard lock(mutex_);
    sources_.insert(*identity);
  }
}

void SourceGuard::TookFolder(const std::string& path) {
  if (const std::optional<FileIdentity> identity = IdentityOf(PathFromUtf8(path))) {
    std::lock_guard lock(mutex_);
    folders_.insert(*identity);
  }
}

bool SourceGuard::Guards(const fs::path& target) const {
  const std::optional<FileIdentity> identity = IdentityOf(target);
  // A target without an identity matches no recorded source, so it is not guarded.
  if (!identity) return false;
  {
    std::lock_guard lock(mutex_);
    if (sources_.count(*identity) != 0) return true;
  }
  // In a guarded folder only files of a known picture type count; others may be replaced.
  return InGuardedFolder(target) && CheckKnownPicture(Utf8FromPath(target)) != PictureCheck::UnknownType;
}

// The target's folder, or with recursion any folder above it, is an input's.
bool SourceGuard::InGuardedFolder(const fs::path& target) const {
  std::error_code error;
  fs::path folder = fs::absolute(target, error).parent_path();
  // Without an absolute path the folders cannot be compared, so the answer leans towards guarding.
  if (error) return true;
  for (;;) {
    if (const std::optional<FileIdentity> identity = IdentityOf(folder)) {
      std::lock_guard lock(mutex_);
      if (folders_.count(*identity) != 0) return true;
    }
    // The root's parent is the root itself, so the climb must end there.
    if (!recursive_ || !folder.has_relative_path()) return false;
    folder = folder.parent_path();
  }
}

}  // namespace talvik
