// One file through a batch run: open and plan, load, size, pixel format,
// stretch draw, encode, name and save. Shared by the window and the
// command-line tool.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "road/encoded_result.h"
#include "road/file_plan.h"
#include "road/resize_request.h"

namespace talvik {

// Called with a file's plan once its source is open and before anything
// is decoded: talvik-batch reserves the plan's memory there, and grants the
// road the cores its run leaves idle (FilePlan::helperThreads).
using BeforeDecode = std::function<void(FilePlan& plan)>;

// Opens the request's source once, plans its road from the header and
// loads, resizes and encodes it. The window's sides are refused after the
// load, as the window does; every failure raises with its message. Requests
// with a geometry or a filter other than Nearest take the resampling road.
// A result past what the output format holds is refused before the work
// ("Too large for JPEG (W x H)"), and running out of memory on the way is
// reported as "Not enough memory for W x H", the result's size.
void ResizeToMemory(const ResizeRequest& request, EncodedResult& result, const BeforeDecode& beforeDecode = {});

// Writes an encoded result under the first free numbered name in the folder
// and answers the path written.
std::filesystem::path SaveEncoded(EncodedResult& result, const std::filesystem::path& folder);

// Both steps.
std::filesystem::path ResizeAndSave(const ResizeRequest& request, const std::filesystem::path& folder);

}  // namespace talvik
