// Limits that keep a hostile file from asking for absurd amounts of memory.
#pragma once

#include <cstdint>

namespace talvik {

// The largest pixel buffer any image may hold: 1 GiB.
constexpr uint64_t kMaxRasterBytes = uint64_t{1} << 30;

// What a BMP or PNG load may use beside the raster it fills, whatever the
// file declares or holds: row buffers, pieces of rows on their way into the
// raster, decoder state.
constexpr uint64_t kMaxLoadWorkingBytes = uint64_t{192} << 20;

// The largest row a reader keeps whole (a PNG row and the one before it, a
// BMP line of RLE codes); an image with wider rows is refused as too large.
constexpr uint64_t kMaxWholeRowBytes = uint64_t{64} << 20;

// Room beside the whole rows for the pieces of rows being converted (some
// 65,000 pixels at a time), a palette, decoder state and read blocks; all of
// them together stay far below it.
constexpr uint64_t kPieceWorkingBytes = uint64_t{16} << 20;

// How many pixels of a row are converted at a time where a row is too wide
// to hold whole as colours: 65,536 pixels, 512 KiB of colours.
constexpr uint32_t kRowPiecePixels = uint32_t{1} << 16;

static_assert(2 * kMaxWholeRowBytes + kPieceWorkingBytes <= kMaxLoadWorkingBytes,
              "two whole rows and the pieces beside them must fit the working memory of a load");

// A picture held whole (decoded into a raster, or kept whole inside its
// decoder) may have this many pixels whatever the size of its file: 4096 x
// 4096, 64 MiB at four bytes a pixel.
constexpr uint64_t kPixelsAnyFileMayHold = uint64_t{1} << 24;
// Beyond them, a file must hold at least one byte for this many of its
// pixels: deflate's greatest ratio. A file that packs its pixels tighter
// declares a picture its content does not fill (a small frame on a vast
// canvas, tiles that all share one tile's bytes, a flat colour), and
// holding that picture would cost what no content of the file justifies.
constexpr uint64_t kMostHeldPixelsPerFileByte = 1032;

// Raises ImageException "Image too large (W x H)".
[[noreturn]] void RaiseImageTooLarge(int64_t width, int64_t height);

// Raises ImageException "Image too large for its file (W x H from N bytes)"
// when a picture of width x height pixels, to be held whole, is past both
// kPixelsAnyFileMayHold and kMostHeldPixelsPerFileByte for each of the file's
// bytes. The product is never formed where it could overflow.
void CheckHeldPixels(int64_t width, int64_t height, uint64_t fileBytes);

// Raises "Image too large" unless width x height items of itemBytes each fit
// into kMaxRasterBytes. The product is never formed where it could overflow.
void CheckRasterSize(int64_t width, int64_t height, uint64_t itemBytes);

}  // namespace talvik
