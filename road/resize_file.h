// One file through a batch run: load, size, pixel format, stretch draw,
// encode, name and save. Shared by the window and the command-line tool.
#pragma once

#include <filesystem>
#include <string>

#include "imaging/memory_stream.h"
#include "road/resize_request.h"

namespace talvik {

// A result encoded in memory, with the base name and extension it is saved under.
struct EncodedResult {
  MemoryStream bytes;
  std::string baseName;
  std::string extension;
};

// Loads, resizes and encodes one file. The size texts are read after the
// load, as the window does; every failure raises with its message.
void ResizeToMemory(const ResizeRequest& request, EncodedResult& result);

// Writes an encoded result under the first free numbered name in the folder
// and answers the path written.
std::filesystem::path SaveEncoded(EncodedResult& result, const std::filesystem::path& folder);

// Both steps.
std::filesystem::path ResizeAndSave(const ResizeRequest& request, const std::filesystem::path& folder);

}  // namespace talvik
