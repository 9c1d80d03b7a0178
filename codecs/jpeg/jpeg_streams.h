// libjpeg's data source and destination over a Stream.
//
// The source reads the stream from its current position in blocks of
// kJpegStreamBlockSize bytes. It never suspends: when the stream
// runs dry after some data, a warning is raised (and dropped) and a fake
// end-of-image marker is supplied, so a file cut short decodes to its end; an
// input without any byte at all is a fatal error.
//
// The destination writes into the stream through a buffer of
// kJpegStreamBlockSize bytes: a full buffer is written at once, the rest when
// the compression finishes. A stream that takes fewer bytes than offered is
// the library's fatal write error.
#pragma once

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_library.h"
#include "imaging/stream.h"

namespace talvik {

struct JpegStreamSource {
  jpeg_source_mgr pub;
  Stream* stream;
  bool startOfFile;
  JOCTET buffer[kJpegStreamBlockSize];
};

// Points info's source at source, which reads stream. Both must outlive the
// decompression.
void InstallJpegStreamSource(jpeg_decompress_struct& info, JpegStreamSource& source, Stream& stream);

struct JpegStreamDestination {
  jpeg_destination_mgr pub;
  Stream* stream;
  JOCTET buffer[kJpegStreamBlockSize];
};

// Points info's destination at destination, which writes to stream. Both
// must outlive the compression.
void InstallJpegStreamDestination(jpeg_compress_struct& info, JpegStreamDestination& destination, Stream& stream);

}  // namespace talvik
