// The data of a PNG file's IDAT chunks as one stream, read from the file
// itself chunk by chunk: nothing is collected beforehand, so the image data
// costs no memory however long it is. The chunks have been read and checked
// once already; this pass only walks them again.
#pragma once

#include <cstdint>

#include "imaging/stream.h"

namespace talvik {

class PngImageDataStream : public Stream {
public:
  // The file's chunks from the one starting at firstChunk (a negative
  // position: there is no image data) up to IEND or the end of the file.
  PngImageDataStream(Stream& file, int64_t firstChunk);

  // The next bytes of IDAT data; fewer than count only at its end.
  size_t Read(void* buffer, size_t count) override;
  // Nothing can be written.
  size_t Write(const void* buffer, size_t count) override;
  // Answers the position (the data bytes read so far); moving it raises
  // EReadError, as the data is read once, in order.
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  // Raises EWriteError.
  void SetSize(int64_t size) override;

private:
  // Moves to the data of the next IDAT chunk; false at IEND or the file's end.
  bool NextImageDataChunk();

  Stream& file_;
  int64_t nextChunk_;
  uint32_t left_ = 0;  // data bytes of the current IDAT chunk not read yet
  bool ended_;
  int64_t position_ = 0;
};

}  // namespace talvik
