// A libjpeg data destination that writes into a Stream through a buffer of
// kJpegStreamBlockSize bytes: a full buffer is written at once, the rest when
// the compression finishes. A stream that takes fewer bytes than offered is
// the library's fatal write error.
#pragma once

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_library.h"
#include "imaging/stream.h"

namespace talvik {

struct JpegStreamDestination {
  jpeg_destination_mgr pub;
  Stream* stream;
  JOCTET buffer[kJpegStreamBlockSize];
};

// Points info's destination at destination, which writes to stream. Both
// must outlive the compression.
void InstallJpegStreamDestination(jpeg_compress_struct& info, JpegStreamDestination& destination, Stream& stream);

}  // namespace talvik
