/*
 * Cuts a profile into marker-sized pieces and writes them in order from one buffer, whose
 * signature and count stay put while number and bytes change. The size is checked before the first
 * marker goes out.
 */
#include "codecs/jpeg/jpeg_icc_markers.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace talvik {

namespace {

constexpr int kApp2Marker = JPEG_APP0 + 2;
constexpr char kSignature[] = "ICC_PROFILE";
constexpr size_t kNumberAt = sizeof kSignature;
constexpr size_t kCountAt = kNumberAt + 1;

}  // namespace

bool WriteIccMarkers(JpegCompression& compression, std::span<const uint8_t> profile) {
  // Rounds up: 65,519 bytes make one piece, 65,520 make two, the second of one byte. An empty
  // profile gives 0 and is refused.
  const size_t count = (profile.size() + kMaxIccPieceBytes - 1) / kMaxIccPieceBytes;
  if (count == 0 || count > kMaxIccPieces) return false;
  std::vector<uint8_t> marker(kMaxJpegMarkerPayload);
  std::memcpy(marker.data(), kSignature, sizeof kSignature);
  marker[kCountAt] = static_cast<uint8_t>(count);
  for (size_t piece = 0; piece < count; ++piece) {
    const std::span<const uint8_t> bytes =
        profile.subspan(piece * kMaxIccPieceBytes, std::min(kMaxIccPieceBytes, profile.size() - piece * kMaxIccPieceBytes));
    marker[kNumberAt] = static_cast<uint8_t>(piece + 1);
    std::copy(bytes.begin(), bytes.end(), marker.begin() + kIccMarkerHeadBytes);
    // A shorter last piece leaves old bytes behind it in the buffer, so the length is cut to fit.
    compression.WriteMarker(kApp2Marker, {marker.data(), kIccMarkerHeadBytes + bytes.size()});
  }
  return true;
}

}  // namespace talvik
