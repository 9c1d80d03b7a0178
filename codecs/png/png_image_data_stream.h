// The image data of a PNG file as one read-only stream: the data of its IDAT
// chunks in file order, read from the file a piece at a time. The chunks
// between and after them are checked as they pass, with the decisions of the
// whole-file reader: a second header and unknown critical chunks fail,
// ancillary chunks are skipped. PLTE and tRNS count only before the image
// data (a palette or transparency that comes later cannot change rows
// already handed out) and are skipped here. The stream ends at IEND.
// The row decoder reads it straight after the chunks before the image data;
// the whole-file reader, which checks every chunk first, reads it in a
// second pass that starts again at the first IDAT chunk.
#pragma once

#include "codecs/png/png_chunk_reader.h"
#include "imaging/stream.h"

namespace talvik {

class PngImageDataStream : public Stream {
public:
  // chunks stands at the head of the first IDAT chunk, or of IEND.
  explicit PngImageDataStream(PngChunkReader& chunks) : chunks_(chunks) {}

  // Answers 0 once IEND is reached; raises the chunk reader's exceptions.
  size_t Read(void* buffer, size_t count) override;
  // Walks the rest of the file up to and including IEND without handing
  // out its data.
  void SkipToEnd();

  // Forward and read-only: writes move nothing, seeks stay where they are.
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, SeekOrigin origin) override;
  void SetSize(int64_t size) override;

private:
  // Moves on to the next IDAT chunk with data left; false at IEND.
  bool ReachImageData();

  PngChunkReader& chunks_;
  int64_t delivered_ = 0;
  bool ended_ = false;
};

}  // namespace talvik
