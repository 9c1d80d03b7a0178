// The horizontal pass of the resampler: a group of source rows filtered to
// the target's width. A source wider than a piece is filtered a piece of
// columns at a time, each target pixel's sums carried from piece to piece,
// so that the group's floats stay small however wide the source is. The
// weights of every piece are kept while they fit their budget; beyond it
// they are made again for every group.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/resample/resample_filter.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/weight_table.h"
#include "imaging/resample/working_floats.h"
#include "imaging/row_source.h"

namespace talvik {

class HorizontalPass {
 public:
  // What a pass for some sizes takes: its working memory (saturating
  // instead of overflowing), and whether it keeps the weights of every piece.
  struct Needs {
    uint64_t bytes = 0;
    bool keepsWeights = true;
  };

  HorizontalPass(const RowLayout& source, uint32_t targetWidth, ResampleFilter filter, const ResampleKernels& kernels);

  // Beyond `budget` it answers at once, with a lower bound of the bytes.
  static Needs NeedsOf(const RowLayout& source, uint32_t targetWidth, ResampleFilter filter, uint64_t budget);

  bool KeepsWeights() const { return plan_.keepWeights; }

  // Filters rows[0] to rows[count - 1] (stored samples, count at most the
  // group's rows) into out[0] to out[count - 1]: targetWidth pixels of
  // floats each, with room for one float more.
  void Filter(const uint8_t* const* rows, uint32_t count, float* const* out);

 private:
  // A run of source columns and the target pixels whose taps reach into it.
  struct Piece {
    uint32_t sourceStart = 0;
    uint32_t columns = 0;
    uint32_t firstTarget = 0;
    uint32_t targets = 0;
    uint32_t taps = 0;
    uint32_t continued = 0;  // leading targets whose sums an earlier piece began
    std::vector<uint32_t> first;
    std::vector<float> weights;
  };
  struct Plan {
    std::vector<Piece> pieces;
    uint32_t widestPiece = 0;  // source columns
    uint64_t weightWords = 0;  // weights and first indexes of all pieces
    uint64_t largestPieceWords = 0;
    bool keepWeights = false;
  };

  static Plan PlanPieces(const AxisWeights& axis);
  static uint64_t PlanBytes(const Plan& plan, const RowLayout& source, uint32_t targetWidth);
  // Fills the piece's first indexes and weights.
  void MakeWeights(Piece& piece) const;
  WeightView ViewOf(const Piece& piece) const;

  RowLayout source_;
  uint32_t targetWidth_;
  ResampleKernels kernels_;
  AxisWeights axis_;
  std::vector<double> kernelSums_;  // per target pixel
  Plan plan_;
  Piece scratch_;  // the weights of one piece, where they are not kept
  std::optional<WorkingFloats> floats_;
  float* group_ = nullptr;     // a piece of the row group
  float* filtered_ = nullptr;  // the row group filtered, every target pixel
  std::vector<const uint8_t*> pieceRows_;
};

}  // namespace talvik
