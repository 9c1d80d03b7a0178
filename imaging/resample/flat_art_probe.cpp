#include "imaging/resample/flat_art_probe.h"

#include <algorithm>
#include <cstring>

namespace talvik {

namespace {

// Rows read before a source may show itself to be a photograph.
constexpr uint32_t kFewestRows = 8;
// Flat art repeats at least three pixels in four (screenshots of text and
// interfaces: 84 to 99 percent; photographs, even smooth ones: well under
// one percent, as their noise differs in the lowest bit).
constexpr uint64_t kRepeatsNumerator = 3;
constexpr uint64_t kRepeatsDenominator = 4;

}  // namespace

// The look-ahead, and the first rows while they move into it.
uint64_t FlatArtProbeBytes(const RowLayout& rows, uint64_t lookaheadBytes) {
  const uint64_t all = uint64_t{rows.RowBytes()} * rows.height;
  const uint64_t first = uint64_t{rows.RowBytes()} * std::min(rows.height, kFewestRows);
  return std::min(all, lookaheadBytes) + std::min(first, lookaheadBytes);
}

FlatArtProbe::FlatArtProbe(RowSource& source, uint64_t lookaheadBytes) : source_(source) {
  const RowLayout& layout = source.Layout();
  const size_t rowBytes = layout.RowBytes();
  if (layout.width < 2 || rowBytes == 0) return;
  const uint64_t mostRows = std::min<uint64_t>(layout.height, lookaheadBytes / rowBytes);
  // Room for the rows that may show a photograph, then for all at once.
  ahead_.reserve(std::min<uint64_t>(mostRows, kFewestRows) * rowBytes);
  while (aheadRows_ < mostRows) {
    if (aheadRows_ == kFewestRows) ahead_.reserve(mostRows * rowBytes);
    ahead_.resize(ahead_.size() + rowBytes);
    uint8_t* row = ahead_.data() + ahead_.size() - rowBytes;
    source_.ReadRow(row);
    ++aheadRows_;
    CountRepeats(row);
    if (aheadRows_ >= kFewestRows && LooksLikePhotograph()) return;
  }
  flatArt_ = compared_ > 0 && !LooksLikePhotograph();
}

void FlatArtProbe::CountRepeats(const uint8_t* row) {
  const RowLayout& layout = source_.Layout();
  const size_t pixelBytes = size_t{layout.channels} * layout.sampleBytes;
  for (uint32_t x = 1; x < layout.width; ++x) {
    const uint8_t* pixel = row + x * pixelBytes;
    repeats_ += std::memcmp(pixel, pixel - pixelBytes, pixelBytes) == 0 ? 1 : 0;
  }
  compared_ += layout.width - 1;
}

bool FlatArtProbe::LooksLikePhotograph() const {
  return repeats_ * kRepeatsDenominator < compared_ * kRepeatsNumerator;
}

void FlatArtProbe::ReadRow(uint8_t* row) {
  if (given_ < aheadRows_) {
    const size_t rowBytes = source_.Layout().RowBytes();
    std::memcpy(row, ahead_.data() + size_t{given_} * rowBytes, rowBytes);
    if (++given_ == aheadRows_) std::vector<uint8_t>().swap(ahead_);
    return;
  }
  ++given_;
  source_.ReadRow(row);
}

}  // namespace talvik
