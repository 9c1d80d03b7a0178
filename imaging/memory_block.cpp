#include "imaging/memory_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "imaging/block_cache.h"

// Under AddressSanitizer every block stays on the heap, where overruns and
// leaks are caught.
#if defined(__SANITIZE_ADDRESS__)
#define TALVIK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALVIK_UNDER_ASAN 1
#endif
#endif

#if (defined(__unix__) || defined(__APPLE__)) && !defined(TALVIK_UNDER_ASAN)
#include <sys/mman.h>
#define TALVIK_MAPS_LARGE_BLOCKS 1
#endif

namespace talvik {

namespace {

// Every block starts with this record; the caller's bytes follow it, so a
// block can be released from its pointer alone.
struct BlockHeader {
  void* base;     // what the system handed out
  size_t length;  // its length; 0 for a heap block
};

// Keeps the caller's bytes aligned for any scalar and for vector loads.
constexpr size_t kHeaderBytes = 64;
static_assert(sizeof(BlockHeader) <= kHeaderBytes);

constexpr size_t kHugePageBytes = size_t{2} << 20;

uint8_t* HeapBlock(size_t total, bool zeroed) {
  void* base = zeroed ? std::calloc(total, 1) : std::malloc(total);
  if (base == nullptr) throw std::bad_alloc();
  auto* header = static_cast<BlockHeader*>(base);
  *header = BlockHeader{base, 0};
  return static_cast<uint8_t*>(base) + kHeaderBytes;
}

#if defined(TALVIK_MAPS_LARGE_BLOCKS)
// From this size on a block is mapped. One huge page is faulted in faster
// than 64 small ones, and the heap would hand blocks of this size back to
// the system and fault them in again for every image anyway.
constexpr size_t kMappedBlockBytes = size_t{256} << 10;

size_t RoundUp(size_t value, size_t unit) { return (value + unit - 1) / unit * unit; }

// Enough for the blocks of a few images in flight at once.
constexpr size_t kCachedBytes = size_t{96} << 20;

// Never destroyed: blocks may still be released while the program ends.
BlockCache& ReleasedBlocks() {
  static auto* cache = new BlockCache(kCachedBytes);
  return *cache;
}

// Blocks start on a huge-page boundary: one spare huge page of address space
// (never touched, so never backed) lets the start be aligned.
uint8_t* BlockStart(void* base) {
  return reinterpret_cast<uint8_t*>(RoundUp(reinterpret_cast<uintptr_t>(base), kHugePageBytes));
}

uint8_t* MappedBlock(size_t total, bool zeroed) {
  const size_t length = RoundUp(total, kHugePageBytes) + kHugePageBytes;
  CachedBlock block;
  if (ReleasedBlocks().Take(length, block)) {
    uint8_t* start = BlockStart(block.base);
    *reinterpret_cast<BlockHeader*>(start) = BlockHeader{block.base, block.length};
    if (zeroed) std::memset(start + kHeaderBytes, 0, total - kHeaderBytes);
    return start + kHeaderBytes;
  }
  void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (base == MAP_FAILED) throw std::bad_alloc();
  uint8_t* start = BlockStart(base);
#if defined(MADV_HUGEPAGE)
  // Advice only: without huge pages the block works the same, just slower.
  madvise(start, length - kHugePageBytes, MADV_HUGEPAGE);
#endif
  *reinterpret_cast<BlockHeader*>(start) = BlockHeader{base, length};
  return start + kHeaderBytes;
}

void ReleaseMappedBlock(const BlockHeader& record) {
  if (!ReleasedBlocks().Keep(CachedBlock{record.base, record.length})) munmap(record.base, record.length);
}
#endif

uint8_t* Allocate(size_t size, bool zeroed) {
  if (size == 0) return nullptr;
  if (size > SIZE_MAX - kHeaderBytes - 2 * kHugePageBytes) throw std::bad_alloc();
  const size_t total = size + kHeaderBytes;
#if defined(TALVIK_MAPS_LARGE_BLOCKS)
  if (total >= kMappedBlockBytes) return MappedBlock(total, zeroed);
#endif
  return HeapBlock(total, zeroed);
}

}  // namespace

void* AllocateZeroedBlock(size_t size) { return Allocate(size, true); }

void* AllocateBlock(size_t size) { return Allocate(size, false); }

void FreeBlock(void* block) {
  if (block == nullptr) return;
  const auto* header = reinterpret_cast<const BlockHeader*>(static_cast<uint8_t*>(block) - kHeaderBytes);
  const BlockHeader record = *header;
#if defined(TALVIK_MAPS_LARGE_BLOCKS)
  if (record.length != 0) {
    ReleaseMappedBlock(record);
    return;
  }
#endif
  std::free(record.base);
}

}  // namespace talvik
