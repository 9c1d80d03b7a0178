// The derived images of a HEIF or AVIF file (grids, overlays and identity
// transforms, each made of the items its 'dimg' references name), checked
// against the file's list of items before anything is decoded: the library
// aborts the process, instead of failing, when an overlay or an identity
// transform is made of an item that is not one of the file's images.
#pragma once

#include <cstdint>

#include "imaging/stream.h"

namespace talvik {

// The most bytes of the file's 'meta' box read for the check: a box that
// lists items and their references, not their data.
constexpr uint64_t kMaxHeifMetaBoxBytes = uint64_t{16} << 20;

// Reads the file's first top-level 'meta' box, `fileBytes` bytes from
// `start`, and raises "HEIF error: ..." when a 'dimg' reference names an
// item its 'iinf' box does not list as an image (of a type the library
// decodes: HEVC, AV1, VVC, a grid, an overlay or an identity transform),
// or when the box is larger than
// kMaxHeifMetaBoxBytes. Boxes the check cannot follow are left to the
// library. The stream's position is kept.
void CheckHeifItemReferences(Stream& stream, int64_t start, int64_t fileBytes);

}  // namespace talvik
