// The memory budget: every rule that bounds what a run holds, in one place.
// A hostile file may not ask for absurd amounts of memory, whatever it
// declares or holds, and talvik-batch shares memory among its jobs by what
// each file's road is estimated to take. What each format's own files may
// be (their sides, and what a streamed decode takes) stands in its
// description (codecs/format_description.h); the README's Limits section is
// written from the two.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik {

// --- Images decoded whole ---------------------------------------------------

// The largest pixel buffer any image may hold: 1 GiB. It also bounds what a
// decoding library may allocate for one file that it holds whole (the JPEG
// library's coefficients of a progressive file).
constexpr uint64_t kMaxRasterBytes = uint64_t{1} << 30;

// What a BMP or PNG load may use beside the raster it fills, whatever the
// file declares or holds: row buffers, pieces of rows on their way into the
// raster, decoder state.
constexpr uint64_t kMaxLoadWorkingBytes = uint64_t{192} << 20;

// The largest row a reader keeps whole (a PNG row and the one before it, a
// BMP line of RLE codes, a TIFF strip's band and rows, and every single
// allocation of libtiff); an image with wider rows is refused as too large.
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

// --- What a source hands on besides its pixels ------------------------------

// The most bytes of metadata blocks a reader keeps from one file; blocks
// past it are left out with a warning.
inline constexpr size_t kMaxSourceMetadataBytes = size_t{4} << 20;

// The largest embedded ICC profile taken: real profiles, even printers'
// with large tables, stay well below it. A larger one is ignored unread.
constexpr size_t kMaxProfileBytes = size_t{4} << 20;

// What one Little CMS context may hold at once: the profiles, their tables
// and the transform's precalculated grids, with room to spare for 16-bit
// CMYK.
constexpr uint64_t kColourMemoryBudget = uint64_t{64} << 20;

// --- Resampling -------------------------------------------------------------

// Working memory one resampler may hold beside one source row: weights, the
// source rows of a group and their floats, the filtered rows it keeps and
// the target row. It grows with the target's width (a few dozen rows of
// floats) and stays within about 64 MiB otherwise, however large the source
// or strong the reduction; only absurdly wide targets come near the limit.
constexpr uint64_t kMaxResampleWorkingBytes = uint64_t{256} << 20;

// The horizontal weights of a source cut into pieces are kept while they
// take at most this much; beyond it they are made again for every group of
// rows (a source wider than some 700,000 pixels with Lanczos-3).
constexpr uint64_t kKeptResampleWeightBytes = uint64_t{32} << 20;

// Source rows held for a group beside the first: wide rows make smaller
// groups. Where the horizontal weights are made again for every group, the
// room they would have taken holds more rows, for fewer groups.
constexpr uint64_t kResampleGroupSourceBytes = uint64_t{16} << 20;

// The most source rows the look-ahead of a filter chosen by content holds.
constexpr uint64_t kFlatArtLookaheadBytes = uint64_t{8} << 20;

// --- Encoders ---------------------------------------------------------------

// Fitted JPEG Huffman tables save about 7 % of a file's bytes; beyond this
// many bytes of coefficients a writer that streams its rows takes the
// standard tables instead, so that a large result keeps within the working
// memory.
constexpr uint64_t kMostFittedCoefficientBytes = uint64_t{32} << 20;

// --- One file's road, as talvik-batch counts it (road/memory_estimate.h) ----

// Per pixel of a source decoded whole: a raster of 16-bit colours and alpha at most.
constexpr uint64_t kWholeSourcePixelBytes = 8;
// Per pixel of a source absorbed whole into a library's buffers (a
// progressive JPEG file's coefficients, two bytes for each of three samples
// at most).
constexpr uint64_t kCoefficientPixelBytes = 6;
// A streamed source: its decoder's rows (a PNG row, the one before it and
// the converted row) and state (zlib's window, the JPEG library's tables).
constexpr uint64_t kStreamedRows = 4;
constexpr uint64_t kDecoderStateBytes = uint64_t{1} << 20;
// Per result pixel of the window's road: the bitmap drawn from and the one
// drawn into (four bytes a pixel at most).
constexpr uint64_t kBitmapPixelBytes = 4;
// Per result pixel of the resampling road, whose rows go to the encoder as
// they are made: at most one whole copy in 8-bit samples of four channels
// (for a turn, or an encoder that needs every pixel before its header).
constexpr uint64_t kHeldPixelBytes = 4;
// Per result pixel of either road: the encoded file with the writer's copy
// of its image data (as large as a 32-bit raster, twice).
constexpr uint64_t kEncodedPixelBytes = 8;
// A thumbnail's metadata: the blocks its source kept, their copies handed
// to the encoder and the encoder's copy of the block it is writing.
constexpr uint64_t kMetadataCopies = 3;

// --- A run -----------------------------------------------------------------

// talvik-batch shares this part of the physical memory among its jobs (of
// a control group's memory limit where that is lower), and at least this
// much of the machine's memory where it has less or does not tell: a file
// starts once what its road is estimated to take is free, and one that
// needs more than the whole budget runs alone.
constexpr uint64_t kRunBudgetShareDivisor = 2;  // one half
constexpr uint64_t kLeastRunBudgetBytes = uint64_t{1} << 30;

}  // namespace talvik
