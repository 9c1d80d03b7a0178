#include "road/output_name.h"

#include <system_error>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"

namespace talvik {

namespace {

bool NameTaken(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error) || error;
}

std::filesystem::path Candidate(const std::filesystem::path& folder, const std::string& name) {
  return folder / PathFromUtf8(name);
}

}  // namespace

std::filesystem::path ChooseOutputPath(const std::filesystem::path& folder, const std::string& base,
                                       const std::string& extension) {
  std::filesystem::path path = Candidate(folder, base + "." + extension);
  if (!NameTaken(path)) return path;
  for (int n = 0; n <= kLastCollisionNumber; ++n) {
    path = Candidate(folder, base + std::to_string(n) + "." + extension);
    if (!NameTaken(path)) return path;
  }
  throw EFCreateError("Unable to create file \"" + PathText(path) + "\"");
}

}  // namespace talvik
