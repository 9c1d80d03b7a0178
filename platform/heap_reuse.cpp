#include "platform/heap_reuse.h"

// Any C library header tells which C library this is.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace talvik {

#if defined(__GLIBC__)
namespace {

// Blocks up to this size come from the heap; larger ones get a mapping of
// their own, as before.
constexpr int kMapThresholdBytes = 32 << 20;
// Free memory at the top of the heap is returned only beyond this size.
constexpr int kTrimThresholdBytes = 64 << 20;

}  // namespace

void KeepFreedBlocksForReuse() {
  mallopt(M_MMAP_THRESHOLD, kMapThresholdBytes);
  mallopt(M_TRIM_THRESHOLD, kTrimThresholdBytes);
}
#else
void KeepFreedBlocksForReuse() {}
#endif

}  // namespace talvik
