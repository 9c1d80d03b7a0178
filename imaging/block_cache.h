// Released memory mappings kept for reuse. Giving a large block back to the
// system and mapping a new one for the next image costs page faults, page
// zeroing and page-table teardown each time; images of a batch tend to need
// blocks of the same few sizes, so a handful of released blocks are kept and
// handed out again.
#pragma once

#include <array>
#include <cstddef>
#include <mutex>

namespace talvik {

struct CachedBlock {
  void* base = nullptr;
  size_t length = 0;
};

class BlockCache {
public:
  static constexpr size_t kMaxBlocks = 16;

  // Keeps at most kMaxBlocks blocks and maxBytes bytes in all.
  explicit BlockCache(size_t maxBytes) : maxBytes_(maxBytes) {}

  // Takes out the smallest kept block of at least length bytes and at most
  // twice that; false when there is none.
  bool Take(size_t length, CachedBlock& block);
  // Keeps a released block; false when it does not fit (the caller releases it).
  bool Keep(const CachedBlock& block);

private:
  std::mutex mutex_;
  std::array<CachedBlock, kMaxBlocks> blocks_{};
  size_t count_ = 0;
  size_t bytes_ = 0;
  size_t maxBytes_;
};

}  // namespace talvik
