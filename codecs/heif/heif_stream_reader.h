// The library reads a file through our Stream, from the position the stream
// had when the reader was made: the file is never copied whole, and the
// library asks only for the boxes and the coded data it needs.
#pragma once

#include <libheif/heif.h>

#include <cstdint>

#include "imaging/stream.h"

namespace talvik {

class HeifStreamReader {
public:
  // The stream must outlive the reader and every context that reads it.
  explicit HeifStreamReader(Stream& stream);

  // The callbacks; their user data is this reader.
  static const heif_reader& Callbacks();

  int64_t Start() const { return start_; }
  int64_t FileBytes() const { return fileBytes_; }

private:
  static int64_t Position(void* reader);
  static int Read(void* data, size_t size, void* reader);
  static int Seek(int64_t position, void* reader);
  static heif_reader_grow_status WaitForFileSize(int64_t targetSize, void* reader);

  Stream& stream_;
  int64_t start_;
  int64_t fileBytes_;
};

}  // namespace talvik
