/*
 * Peeks at the next two bytes of a stream; the count read is compared too, so a stream with fewer
 * than two bytes left gives false.
 */
#include "codecs/jpeg/jpeg_start_of_image.h"

#include <cstdint>

#include "codecs/jpeg/jpeg_constants.h"

namespace talvik {

bool AtJpegStartOfImage(Stream& stream) {
  const int64_t position = stream.Position();
  uint8_t marker[kJpegStartOfImageSize] = {};
  const size_t read = stream.Read(marker, sizeof marker);
  stream.SetPosition(position);
  return read == sizeof marker && marker[0] == kJpegMarkerPrefix && marker[1] == kJpegStartOfImageCode;
}

}  // namespace talvik
