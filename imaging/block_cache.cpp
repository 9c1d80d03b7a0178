/*
 * Lends out kept memory blocks by best fit under one mutex, tracking their count and total bytes;
 * it neither maps nor frees memory itself.
 */
#include "imaging/block_cache.h"

namespace talvik {

bool BlockCache::Take(size_t length, CachedBlock& block) {
  std::lock_guard lock(mutex_);
  size_t best = count_;
  for (size_t i = 0; i < count_; ++i) {
    const size_t kept = blocks_[i].length;
    // Halving the kept size avoids overflow from doubling length. The division rounds down, so
    // length 100 accepts 100 to 201.
    if (kept < length || kept / 2 > length) continue;
    if (best == count_ || kept < blocks_[best].length) best = i;
  }
  if (best == count_) return false;
  block = blocks_[best];
  // The last block fills the gap, as order does not matter.
  blocks_[best] = blocks_[--count_];
  bytes_ -= block.length;
  return true;
}

bool BlockCache::Keep(const CachedBlock& block) {
  std::lock_guard lock(mutex_);
  // bytes_ never exceeds maxBytes_, so this subtraction cannot wrap, while adding the length
  // could.
  if (count_ == kMaxBlocks || block.length > maxBytes_ - bytes_) return false;
  blocks_[count_++] = block;
  bytes_ += block.length;
  return true;
}

}  // namespace talvik
