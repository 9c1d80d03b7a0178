/*
 * Filters groups of source rows to the target width, a piece of source columns at a time. The
 * constructor sums each target's kernel, plans the pieces, makes their weights where they are kept
 * and takes both float buffers from one block. Filter then loads, weighs and adds each piece in
 * turn, and unpacks the sums after the last. NeedsOf runs the same planner, so the estimate and
 * the pass agree on keeping weights. Filter works in buffers the object owns, so calls on one pass
 * must not overlap.
 */
#include "imaging/resample/horizontal_pass.h"

#include <algorithm>
#include <limits>

#include "imaging/resample/resample_memory.h"

namespace talvik {
namespace {

constexpr uint64_t kFloatBytes = sizeof(float);
constexpr uint64_t kSumBytes = sizeof(double);
// A piece's weights take a float per tap and an index per target pixel.
constexpr uint64_t kWeightWordBytes = sizeof(float);
static_assert(sizeof(uint32_t) == kWeightWordBytes, "weights and indexes are counted alike");

// One float more than the pixels take, for three-channel pixels that move
// as four floats.
uint64_t GroupFloats(uint64_t pixels, uint32_t channels) { return pixels * GroupPixelFloats(channels) + 1; }

}  // namespace

HorizontalPass::HorizontalPass(const RowLayout& source, uint32_t targetWidth, ResampleFilter filter,
                               const ResampleKernels& kernels)
    : source_(source), targetWidth_(targetWidth), kernels_(kernels), axis_(filter, source.width, targetWidth) {
  // MakeWeights reads these sums, so they are filled before any piece's weights are made.
  kernelSums_.resize(targetWidth);
  for (uint32_t x = 0; x < targetWidth; ++x) kernelSums_[x] = axis_.KernelSum(x);
  plan_ = PlanPieces(axis_);
  if (plan_.keepWeights)
    for (Piece& piece : plan_.pieces) MakeWeights(piece);
  const size_t groupFloats = GroupFloats(plan_.widestPiece, source.channels);
  const size_t filteredFloats = GroupFloats(targetWidth, source.channels);
  floats_.emplace(WorkingFloats::Rounded(groupFloats) + WorkingFloats::Rounded(filteredFloats));
  group_ = floats_->Take(groupFloats);
  filtered_ = floats_->Take(filteredFloats);
  // Filter writes one pointer per row here without a check, hence its limit on count.
  pieceRows_.resize(GroupRows(source.channels));
}

// Sweeps pieces and targets together, relying on First not falling from one target to the next.
// With pieces of 100 columns and 4 taps, a target whose First is 98 reads columns 98 to 101: the
// first piece takes it as 98 < 100, and the second keeps it as 98 + 4 > 100 and counts it as
// continued.
HorizontalPass::Plan HorizontalPass::PlanPieces(const AxisWeights& axis) {
  const uint32_t sourceWidth = axis.SourceSize();
  const uint32_t targetWidth = axis.TargetSize();
  const uint32_t taps = axis.Taps();
  Plan plan;
  uint32_t open = 0;  // the first target whose taps reach past the piece's start
  for (uint64_t start = 0; start < sourceWidth; start += kResamplePieceColumns) {
    Piece piece;
    piece.sourceStart = static_cast<uint32_t>(start);
    piece.columns = static_cast<uint32_t>(std::min<uint64_t>(kResamplePieceColumns, sourceWidth - start));
    const uint64_t end = start + piece.columns;
    while (open < targetWidth && axis.First(open) + uint64_t{taps} <= start) ++open;
    // Starts at open and not at the previous last, since targets that straddle the boundary belong
    // to both pieces.
    uint32_t last = open;
    while (last < targetWidth && axis.First(last) < end) ++last;
    // No target reads these columns, so they are never loaded.
    if (last == open) continue;
    piece.firstTarget = open;
    piece.targets = last - open;
    // The last piece can hold fewer columns than a target has taps.
    piece.taps = std::min(taps, piece.columns);
    while (piece.continued < piece.targets && axis.First(open + piece.continued) < start) ++piece.continued;
    // The extra word is the target's first index: 50 targets of 6 taps take 350 words.
    const uint64_t words = uint64_t{piece.targets} * (piece.taps + 1);
    plan.weightWords += words;
    plan.largestPieceWords = std::max(plan.largestPieceWords, words);
    plan.widestPiece = std::max(plan.widestPiece, piece.columns);
    plan.pieces.push_back(std::move(piece));
  }
  // With one piece, remaking the weights would save no memory, so they are kept whatever their
  // size.
  plan.keepWeights = plan.pieces.size() == 1 || plan.weightWords * kWeightWordBytes <= kKeptResampleWeightBytes;
  return plan;
}

uint64_t HorizontalPass::PlanBytes(const Plan& plan, const RowLayout& source, uint32_t targetWidth) {
  // The weights kept (or one piece's), the kernel sums, and the floats.
  const uint64_t weightWords = plan.keepWeights ? plan.weightWords : plan.largestPieceWords;
  // The constructor rounds each of the two buffers up, which the alignment term allows for.
  const uint64_t floats = GroupFloats(plan.widestPiece, source.channels) + GroupFloats(targetWidth, source.channels) +
                          2 * WorkingFloats::kAlignFloats;
  return weightWords * kWeightWordBytes + uint64_t{targetWidth} * kSumBytes + floats * kFloatBytes;
}

HorizontalPass::Needs HorizontalPass::NeedsOf(const RowLayout& source, uint32_t targetWidth, ResampleFilter filter,
                                               uint64_t budget) {
  // The filtered group alone tells a target too wide for the budget before
  // any target's weights are looked at.
  const uint64_t filteredBytes = GroupFloats(targetWidth, source.channels) * kFloatBytes;
  if (filteredBytes > budget) return {filteredBytes, true};
  const Plan plan = PlanPieces(AxisWeights(filter, source.width, targetWidth));
  return {PlanBytes(plan, source, targetWidth), plan.keepWeights};
}

void HorizontalPass::MakeWeights(Piece& piece) const {
  piece.first.resize(piece.targets);
  // Clears what a reused scratch piece held; taps outside the source run keep this 0.
  piece.weights.assign(size_t{piece.targets} * piece.taps, 0.0f);
  const uint64_t start = piece.sourceStart;
  const uint64_t end = start + piece.columns;
  for (uint32_t t = 0; t < piece.targets; ++t) {
    const uint32_t x = piece.firstTarget + t;
    // The target's taps that lie in the piece, in a window of the piece's
    // tap count that stays inside the piece; the rest of it weighs 0.
    const uint64_t from = std::max<uint64_t>(axis_.First(x), start);
    const uint64_t to = std::min<uint64_t>(uint64_t{axis_.First(x)} + axis_.Taps(), end);
    // Slides the window back at the piece's right edge. For columns 100 to 199, 4 taps and a First
    // of 198, the window starts at 196: first is 96, two zeros lead, and the weights of 198 and
    // 199 follow.
    const uint64_t windowStart = std::min<uint64_t>(from, end - piece.taps);
    piece.first[t] = static_cast<uint32_t>(windowStart - start);
    float* weights = piece.weights.data() + size_t{t} * piece.taps;
    // The sum passed is the target's own, so a kernel split between pieces is given the same one
    // in each.
    axis_.Fill(x, kernelSums_[x], static_cast<int64_t>(from), static_cast<uint32_t>(to - from),
               weights + (from - windowStart));
  }
}

WeightView HorizontalPass::ViewOf(const Piece& piece) const {
  return WeightView{piece.taps, piece.targets, piece.first.data(), piece.weights.data()};
}

void HorizontalPass::Filter(const uint8_t* const* rows, uint32_t count, float* const* out) {
  const size_t pixelBytes = size_t{source_.channels} * source_.sampleBytes;
  const uint32_t floats = GroupPixelFloats(source_.channels);
  // Pieces must run from left to right, because continued targets add to the sums that earlier
  // pieces left in filtered_.
  for (Piece& piece : plan_.pieces) {
    for (uint32_t r = 0; r < count; ++r) pieceRows_[r] = rows[r] + size_t{piece.sourceStart} * pixelBytes;
    kernels_.loadGroup(pieceRows_.data(), count, piece.columns, group_, kernels_.srgb);
    Piece* weighted = &piece;
    if (!plan_.keepWeights) {
      // Only the shape is copied; continued is read from the planned piece below.
      scratch_.sourceStart = piece.sourceStart;
      scratch_.columns = piece.columns;
      scratch_.firstTarget = piece.firstTarget;
      scratch_.targets = piece.targets;
      scratch_.taps = piece.taps;
      MakeWeights(scratch_);
      weighted = &scratch_;
    }
    kernels_.filterGroup(group_, ViewOf(*weighted), filtered_ + size_t{piece.firstTarget} * floats, piece.continued);
  }
  kernels_.unpackGroup(filtered_, targetWidth_, count, out);
}

}  // namespace talvik
