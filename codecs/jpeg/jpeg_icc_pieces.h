// An ICC profile that a JPEG file carries in APP2 markers, put back
// together: each marker holds "ICC_PROFILE\0", its piece's number (from 1),
// the number of pieces, and the piece. Pieces must come in order, each
// once, all telling the same count; anything else leaves no profile and a
// warning. The profile grows only up to kMaxProfileBytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/colour_description.h"

namespace talvik {

// The marker's payload starts with this signature, then the two numbers.
constexpr size_t kIccMarkerHeadBytes = 14;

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

}  // namespace talvik
