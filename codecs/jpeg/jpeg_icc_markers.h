// An ICC profile written into a JPEG file as APP2 markers: "ICC_PROFILE\0",
// the piece's number from 1, the number of pieces, and at most
// kMaxIccPieceBytes of the profile each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "codecs/jpeg/jpeg_compression.h"
#include "codecs/jpeg/jpeg_markers.h"
#include "codecs/jpeg/jpeg_icc_pieces.h"

namespace talvik {

constexpr size_t kMaxIccPieceBytes = kMaxJpegMarkerPayload - kIccMarkerHeadBytes;
// A piece's number and the count are single bytes.
constexpr size_t kMaxIccPieces = 255;

// Writes the markers after the compression's start, before its first row.
// A profile of more than kMaxIccPieces pieces is not written (false).
bool WriteIccMarkers(JpegCompression& compression, std::span<const uint8_t> profile);

}  // namespace talvik
