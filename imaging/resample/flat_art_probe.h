// Tells flat art (screenshots, diagrams, text: most pixels repeat their
// left neighbour exactly) from photographs (almost none do) by the first
// rows of a source, then gives the rows on, the looked-at ones first. A
// photograph shows itself within a few rows; flat art is read ahead until
// it ends or the look-ahead is full, and judged by what was read.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/row_source.h"
#include "imaging/size_limits.h"

namespace talvik {

class FlatArtProbe : public RowSource {
public:
  // Reads ahead before returning; the source's exceptions pass through.
  FlatArtProbe(RowSource& source, uint64_t lookaheadBytes = kFlatArtLookaheadBytes);

  bool IsFlatArt() const { return flatArt_; }

  const RowLayout& Layout() const override { return source_.Layout(); }
  void ReadRow(uint8_t* row) override;

private:
  void CountRepeats(const uint8_t* row);
  bool LooksLikePhotograph() const;

  RowSource& source_;
  std::vector<uint8_t> ahead_;  // the rows read ahead
  uint32_t aheadRows_ = 0;
  uint32_t given_ = 0;          // rows given on so far
  uint64_t repeats_ = 0;        // pixels equal to their left neighbour
  uint64_t compared_ = 0;
  bool flatArt_ = false;
};

// The bytes a probe of rows of the layout holds at most.
uint64_t FlatArtProbeBytes(const RowLayout& rows, uint64_t lookaheadBytes = kFlatArtLookaheadBytes);

}  // namespace talvik
