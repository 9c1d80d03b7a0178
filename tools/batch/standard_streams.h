// A picture read from standard input ("-") and a result written to
// standard output ("-o -"), both as bytes (binary mode on Windows).
#pragma once

#include <cstdint>
#include <memory>

#include "imaging/memory_stream.h"

namespace talvik {

// Standard input holds at most this much; a larger picture is named as a file.
constexpr uint64_t kMaxStandardInputBytes = uint64_t{1} << 30;

// Reads standard input to its end into memory. Raises EReadError when it
// cannot be read and EStreamError "Standard input holds more than 1024 MiB;
// name the file instead" past the bound.
std::shared_ptr<MemoryStream> ReadStandardInput();

// Writes the bytes to standard output and flushes it; raises EWriteError
// when that fails.
void WriteStandardOutput(MemoryStream& bytes);

}  // namespace talvik
