#include "codecs/jpeg/jpeg_exif_marker.h"

#include <algorithm>
#include <cstring>

#include <jerror.h>

#include "imaging/exif_orientation.h"
#include "imaging/bits_per_byte.h"

namespace talvik {

namespace {

constexpr int kApp1Marker = JPEG_APP0 + 1;
constexpr unsigned kLengthFieldSize = 2;

// The stream source never suspends; should a source ever do, that is the
// library's fatal error.
void EnsureInput(j_decompress_ptr info) {
  jpeg_source_mgr& source = *info->src;
  if (source.bytes_in_buffer == 0 && !(*source.fill_input_buffer)(info)) ERREXIT(info, JERR_CANT_SUSPEND);
}

void ReadMarkerBytes(j_decompress_ptr info, uint8_t* out, size_t count) {
  jpeg_source_mgr& source = *info->src;
  while (count > 0) {
    EnsureInput(info);
    const size_t piece = std::min(count, source.bytes_in_buffer);
    std::memcpy(out, source.next_input_byte, piece);
    source.next_input_byte += piece;
    source.bytes_in_buffer -= piece;
    out += piece;
    count -= piece;
  }
}

// Called by the library inside a guarded call: it holds nothing with a
// destructor, so the library's error exit may jump across it. A length
// field below 2 counts as an empty marker, as the library's own reading does.
boolean ReadApp1Marker(j_decompress_ptr info) {
  auto& capture = *static_cast<JpegExifCapture*>(info->client_data);
  uint8_t field[kLengthFieldSize];
  ReadMarkerBytes(info, field, sizeof field);
  const unsigned length = (unsigned{field[0]} << kBitsPerByte) | field[1];
  const size_t dataLength = length > kLengthFieldSize ? length - kLengthFieldSize : 0;
  size_t kept = 0;
  if (!capture.found) {
    kept = dataLength;
    ReadMarkerBytes(info, capture.buffer.data(), kept);
    capture.size = kept;
    capture.found = IsExifPayload({capture.buffer.data(), kept});
  }
  if (dataLength > kept) (*info->src->skip_input_data)(info, static_cast<long>(dataLength - kept));
  return TRUE;
}

}  // namespace

void CaptureJpegExif(jpeg_decompress_struct& info, JpegExifCapture& capture) {
  info.client_data = &capture;
  jpeg_set_marker_processor(&info, kApp1Marker, ReadApp1Marker);
}

}  // namespace talvik
