/*
 * Strips the APP1 prefix from a payload and leaves the TIFF walk to ExifBlockOrientation.
 */
#include "imaging/exif_orientation.h"

#include <algorithm>

#include "imaging/exif_block.h"
#include "imaging/orientation.h"

namespace talvik {

bool IsExifPayload(std::span<const uint8_t> payload) {
  // The size test must come first: std::equal would read past a shorter payload.
  return payload.size() >= kJpegExifPrefix.size() &&
         std::equal(kJpegExifPrefix.begin(), kJpegExifPrefix.end(), payload.begin());
}

int ExifOrientation(std::span<const uint8_t> payload) {
  if (!IsExifPayload(payload)) return kOrientationAsStored;
  return ExifBlockOrientation(payload.subspan(kJpegExifPrefix.size()));
}

}  // namespace talvik
