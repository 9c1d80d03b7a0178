#pragma once

namespace talvik {

// Asks the C library's allocator to serve large blocks from its heap and to
// keep freed memory there instead of returning it to the system at once.
// Decoders allocate and zero several multi-megabyte planes per picture; when
// each is a fresh mapping, every page is faulted in and cleared by the
// system again for every file of a batch. Peak memory is unchanged: only
// what was already in use is kept for the next picture. Does nothing where
// the allocator has no such settings.
void KeepFreedBlocksForReuse();

}  // namespace talvik
