#pragma once

#include <filesystem>

#include "imaging/memory_stream.h"

namespace talvik {

// Writes the bytes into a file that must not exist yet. Raises EFCreateError
// "Unable to create file "<path>"" when it cannot be created (or already
// exists); when writing fails afterwards the new file is removed again.
void WriteNewFile(const std::filesystem::path& path, MemoryStream& bytes);

}  // namespace talvik
