// One file through a batch run: load, size, pixel format, stretch draw,
// encode, name and save. Shared by the window and the command-line tool.
#pragma once

#include <filesystem>
#include <string>

#include "road/encoded_result.h"
#include "road/resize_request.h"

namespace talvik {

// Loads, resizes and encodes one file. The size texts are read after the
// load, as the window does; every failure raises with its message. Requests
// with a geometry or a filter other than Nearest take the resampling road.
// A result past what the output format holds is refused before the work
// ("Too large for JPEG (W x H)"), and running out of memory on the way is
// reported as "Not enough memory for W x H", the result's size.
void ResizeToMemory(const ResizeRequest& request, EncodedResult& result);

// Writes an encoded result under the first free numbered name in the folder
// and answers the path written.
std::filesystem::path SaveEncoded(EncodedResult& result, const std::filesystem::path& folder);

// Both steps.
std::filesystem::path ResizeAndSave(const ResizeRequest& request, const std::filesystem::path& folder);

}  // namespace talvik
