// A TIFF file opened through the library over one of our streams, to be
// read or written. The library's errors and warnings are gathered per file
// (never printed), its allocations are held to the working-memory bound,
// and every failure is raised as "TIFF error: " and the library's own
// reason.
#pragma once

#include <string>
#include <vector>

#include "codecs/tiff/tiff_api.h"

#include "imaging/stream.h"

namespace talvik {

class TiffFile {
public:
  enum class Mode { Read, Write };

  // Read: opens the file at the stream's position and reads its first
  // directory. Raises "Wrong image format" for a stream that is not a TIFF
  // file and "TIFF error: ..." for one the library refuses. Write: starts a
  // little-endian file at the stream's position, whose directory and the
  // rest are written when the file is closed (Close). The stream must
  // outlive the file.
  explicit TiffFile(Stream& stream, Mode mode = Mode::Read);
  ~TiffFile();
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* Handle() const { return tiff_; }
  // The file's length in bytes, from where it starts in the stream (as
  // opened for reading).
  int64_t Bytes() const { return bytes_; }
  // Writes what is left of a file opened for writing and closes it; raises
  // "TIFF error: ..." when the library could not write it all.
  void Close();

  // Raises "TIFF error: " with the library's last error, or with `fallback`
  // when the library said nothing.
  [[noreturn]] void RaiseError(const char* fallback) const;
  // The library's warnings so far, each once, in the order they came.
  const std::vector<std::string>& Warnings() const { return warnings_; }

  // Called by the library's handlers.
  void AddError(std::string message) { lastError_ = std::move(message); }
  void AddWarning(std::string message);

private:
  Stream& stream_;
  int64_t start_ = 0;
  int64_t bytes_ = 0;
  TIFF* tiff_ = nullptr;
  bool writeFailed_ = false;
  std::string lastError_;
  std::vector<std::string> warnings_;

  friend struct TiffStreamCalls;
};

}  // namespace talvik
