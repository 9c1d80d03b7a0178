// One file through a batch run: load, size, pixel format, stretch draw,
// encode, name and save. Shared by the window and the command-line tool.
#pragma once

#include <filesystem>
#include <string>

#include "imaging/memory_stream.h"

namespace talvik {

enum DepthChoice { kDepth24 = 0, kDepth32 = 1, kDepthAuto = 2 };

struct ResizeRequest {
  std::string sourcePath;  // the folder followed by the entry (UTF-8)
  std::string entry;       // the list entry: a separator and the file's name
  int outputType = 2;      // FileTypeIndex of the result
  std::string widthText = "1";   // a number; 0 or less keeps the source's width
  std::string heightText = "1";  // likewise for the height
  int depth = kDepthAuto;  // DepthChoice
  std::string newName;     // optional new base name
  int jpegQuality = 75;    // quality of JPEG results
};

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
