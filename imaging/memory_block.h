// Memory blocks for pixel buffers and large streams.
//
// Large blocks come straight from the system as mappings that may be backed
// by huge pages: first touching a multi-megabyte buffer page by page costs
// far more than decoding into it, and a huge page is faulted in once per
// 2 MiB instead of once per 4 KiB. Released large blocks are kept for the
// next image (see BlockCache). Small blocks come from the heap.
#pragma once

#include <cstddef>

namespace talvik {

// A block of size bytes, all zero; null for size 0. Raises std::bad_alloc
// when the system has no memory for it.
void* AllocateZeroedBlock(size_t size);

// The same without the zeros: the bytes are undefined until written.
void* AllocateBlock(size_t size);

// Releases a block from either; null is ignored.
void FreeBlock(void* block);

}  // namespace talvik
