#include "codecs/jpeg/jpeg_markers.h"

#include <algorithm>
#include <cstring>
#include <span>

#include <jerror.h>

#include "imaging/exif_orientation.h"
#include "imaging/bits_per_byte.h"
#include "imaging/text_encoding.h"

namespace talvik {

namespace {

constexpr int kApp1Marker = JPEG_APP0 + 1;
constexpr int kApp2Marker = JPEG_APP0 + 2;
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

// Reads the current marker whole into the capture's buffer and answers its
// data length. A length field below 2 counts as an empty marker, as the
// library's own reading does.
size_t ReadMarker(j_decompress_ptr info, JpegMarkerCapture& capture) {
  uint8_t field[kLengthFieldSize];
  ReadMarkerBytes(info, field, sizeof field);
  const unsigned length = (unsigned{field[0]} << kBitsPerByte) | field[1];
  const size_t dataLength = length > kLengthFieldSize ? length - kLengthFieldSize : 0;
  ReadMarkerBytes(info, capture.marker.data(), dataLength);
  return dataLength;
}

bool StartsWith(std::span<const uint8_t> data, std::span<const uint8_t> prefix) {
  return data.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), data.begin());
}

// Runs between the library's calls, never across them: it may allocate and
// catches what that raises, so that nothing is thrown through the library.
void Keep(JpegMarkerCapture& capture, MetadataBlock::Kind kind, std::span<const uint8_t> bytes) noexcept {
  if (bytes.size() > kMaxSourceMetadataBytes - capture.keptBytes) {
    capture.leftOut = true;
    return;
  }
  try {
    MetadataBlock block;
    block.kind = kind;
    if (kind == MetadataBlock::Kind::Comment)
      block.bytes = AsUtf8(bytes);
    else
      block.bytes.assign(bytes.begin(), bytes.end());
    capture.blocks.push_back(std::move(block));
    capture.keptBytes += bytes.size();
  } catch (...) {
    capture.leftOut = true;
  }
}

// As Keep: a profile that finds no memory is given up, as one too large.
void AddIccPiece(JpegMarkerCapture& capture, std::span<const uint8_t> payload) noexcept {
  try {
    capture.icc.Add(payload);
  } catch (...) {
    capture.icc.GiveUp();
  }
}

// The processors are called by the library inside a guarded call: they
// hold nothing with a destructor, so the library's error exit may jump
// across them.
boolean ReadApp1Marker(j_decompress_ptr info) {
  auto& capture = *static_cast<JpegMarkerCapture*>(info->client_data);
  const std::span<const uint8_t> data(capture.marker.data(), ReadMarker(info, capture));
  if (capture.closed) return TRUE;
  if (!capture.exifKept && IsExifPayload(data)) {
    capture.exifKept = true;
    Keep(capture, MetadataBlock::Kind::Exif, data.subspan(kJpegExifPrefix.size()));
  } else if (!capture.xmpKept && StartsWith(data, kJpegXmpPrefix)) {
    capture.xmpKept = true;
    Keep(capture, MetadataBlock::Kind::Xmp, data.subspan(kJpegXmpPrefix.size()));
  }
  return TRUE;
}

boolean ReadApp2Marker(j_decompress_ptr info) {
  auto& capture = *static_cast<JpegMarkerCapture*>(info->client_data);
  const std::span<const uint8_t> data(capture.marker.data(), ReadMarker(info, capture));
  if (!capture.closed && IsIccMarker(data)) AddIccPiece(capture, data);
  return TRUE;
}

boolean ReadCommentMarker(j_decompress_ptr info) {
  auto& capture = *static_cast<JpegMarkerCapture*>(info->client_data);
  const size_t length = ReadMarker(info, capture);
  if (!capture.closed) Keep(capture, MetadataBlock::Kind::Comment, {capture.marker.data(), length});
  return TRUE;
}

}  // namespace

void CaptureJpegMarkers(jpeg_decompress_struct& info, JpegMarkerCapture& capture) {
  info.client_data = &capture;
  jpeg_set_marker_processor(&info, kApp1Marker, ReadApp1Marker);
  jpeg_set_marker_processor(&info, kApp2Marker, ReadApp2Marker);
  jpeg_set_marker_processor(&info, JPEG_COM, ReadCommentMarker);
}

}  // namespace talvik
