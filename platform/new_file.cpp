/*
 * Writes a memory stream to a new file and clears away a partial one.
 */
#include "platform/new_file.h"

#include <memory>
#include <system_error>

#include "imaging/file_stream.h"

namespace talvik {

void WriteNewFile(const std::filesystem::path& path, MemoryStream& bytes) {
  // Creation stays outside the try block, so a file already there is not removed.
  auto file = std::make_unique<FileStream>(path, FileMode::CreateExclusive);
  try {
    file->WriteBuffer(bytes.Memory(), static_cast<size_t>(bytes.Size()));
    file->Close();
  } catch (...) {
    file.reset();
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    throw;
  }
}

}  // namespace talvik
