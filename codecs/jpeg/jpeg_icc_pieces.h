// An ICC profile that a JPEG file carries in APP2 markers: each marker
// holds "ICC_PROFILE\0", its piece's number (from 1), the number of pieces,
// and the piece. Read, the pieces are put back together: they must come in
// order, each once, all telling the same count; anything else leaves no
// profile and a warning. The profile grows only up to kMaxProfileBytes.
// Written, each piece holds at most kMaxIccPieceBytes of the profile.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_compression.h"
#include "codecs/jpeg/jpeg_constants.h"
#include "imaging/colour_description.h"

namespace talvik {

// The marker's payload starts with this signature, then the two numbers.
constexpr size_t kIccMarkerHeadBytes = 14;

constexpr size_t kMaxIccPieceBytes = kMaxJpegMarkerPayload - kIccMarkerHeadBytes;
// A piece's number and the count are single bytes.
constexpr size_t kMaxIccPieces = 255;

// Whether an APP2 payload is a piece of an ICC profile.
bool IsIccMarker(std::span<const uint8_t> payload);

class JpegIccPieces {
public:
  // One APP2 payload that IsIccMarker, in file order.
  void Add(std::span<const uint8_t> payload);
  // After the last marker: the profile into `colour` (Kind::Icc) when one
  // was whole; a warning when pieces were seen but no whole profile.
  void Finish(ColourDescription& colour, std::vector<std::string>& warnings);
  // Drops the pieces, as for a profile too large to keep.
  void GiveUp() noexcept;

private:
  void Fail(const char* reason) noexcept;

  std::vector<uint8_t> profile_;
  unsigned count_ = 0;
  unsigned next_ = 1;
  bool seen_ = false;
  const char* failure_ = nullptr;
};

// Writes the markers after the compression's start, before its first row.
// A profile of more than kMaxIccPieces pieces is not written (false).
bool WriteIccMarkers(JpegCompression& compression, std::span<const uint8_t> profile);

}  // namespace talvik
