/*
 * Joins the numbered pieces of a colour profile from a JPEG's APP2 markers, and cuts a profile
 * into such pieces for writing. Payloads that pass IsIccMarker go to Add in file order, then
 * Finish hands over the joined bytes or a warning. The first failure sticks: later pieces are
 * ignored.
 */
#include "codecs/jpeg/jpeg_icc_pieces.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/size_limits.h"
#include "imaging/colour/colour_warnings.h"

namespace talvik {

namespace {

constexpr char kSignature[] = "ICC_PROFILE";  // with its terminating zero
constexpr size_t kNumberAt = sizeof kSignature;
constexpr size_t kCountAt = kNumberAt + 1;
constexpr int kApp2Marker = JPEG_APP0 + 2;


}  // namespace

bool IsIccMarker(std::span<const uint8_t> payload) {
  return payload.size() >= kIccMarkerHeadBytes && std::memcmp(payload.data(), kSignature, sizeof kSignature) == 0;
}

void JpegIccPieces::Fail(const char* reason) noexcept {
  if (failure_ == nullptr) failure_ = reason;
  profile_ = {};
}

void JpegIccPieces::GiveUp() noexcept {
  seen_ = true;
  Fail(kProfileTooLarge);
}

void JpegIccPieces::Add(std::span<const uint8_t> payload) {
  seen_ = true;
  if (failure_ != nullptr) return;
  // Add does not check the payload's size: IsIccMarker's check keeps these reads and the subspan
  // below in bounds.
  const unsigned number = payload[kNumberAt];
  const unsigned count = payload[kCountAt];
  if (number == 1) count_ = count;
  // A repeated piece 1 fails here too, because next_ has already moved on.
  if (count == 0 || number != next_ || count != count_ || number > count) return Fail(kProfilePiecesBroken);
  const std::span<const uint8_t> piece = payload.subspan(kIccMarkerHeadBytes);
  if (piece.size() > kMaxProfileBytes - profile_.size()) return Fail(kProfileTooLarge);
  profile_.insert(profile_.end(), piece.begin(), piece.end());
  ++next_;
}

void JpegIccPieces::Finish(ColourDescription& colour, std::vector<std::string>& warnings) {
  if (!seen_) return;
  // next_ is one past the last piece taken: 3 of 3 pieces leave it at 4, but a file ending after
  // piece 2 leaves 3 and fails.
  if (failure_ == nullptr && next_ != count_ + 1) Fail(kProfilePiecesBroken);
  if (failure_ != nullptr) {
    warnings.emplace_back(failure_);
    return;
  }
  colour.kind = ColourDescription::Kind::Icc;
  colour.icc = std::move(profile_);
}

bool WriteIccMarkers(JpegCompression& compression, std::span<const uint8_t> profile) {
  // Rounds up: at 65,519 bytes a piece, 100,000 bytes make two pieces. An empty profile makes none
  // and is refused.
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
    // The last piece may be shorter; the explicit length keeps the previous piece's bytes out of
    // its marker.
    compression.WriteMarker(kApp2Marker, {marker.data(), kIccMarkerHeadBytes + bytes.size()});
  }
  return true;
}

}  // namespace talvik
