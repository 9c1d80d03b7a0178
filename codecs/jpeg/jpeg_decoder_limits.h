// Bounds that keep a hostile JPEG file from exhausting memory or time.
#pragma once

#include <cstdint>

#include "codecs/jpeg/jpeg_library.h"
#include "imaging/size_limits.h"

namespace talvik {

// The library's working memory (above all the coefficient buffer of a
// progressive file, which holds the whole image) may grow as large as one
// raster may; beyond that the library fails instead of allocating.
constexpr long kJpegMaxLibraryMemory = static_cast<long>(kMaxRasterBytes);

// Real progressive files have about ten scans. Every scan walks the blocks
// of the whole image, also when the file holds no data for it, so a small
// file of many empty scans over a large image would run for minutes: the
// scans are limited in number and in blocks walked (scans so far times the
// 8 x 8 blocks of the image). The block bound still admits 500 scans of a
// 20-megapixel image and 47 of the largest raster.
constexpr int kJpegMaxScans = 500;
constexpr uint64_t kJpegMaxScanBlocks = 200'000'000;

// Raises "Image too large" unless an image of width x height pixels fits the
// raster limit at four bytes per pixel: the gate of every JPEG decode that
// holds the whole image, in a raster or in the library's coefficients.
void CheckJpegImageSize(JDIMENSION width, JDIMENSION height);

// The gate of a decode row by row, where the library keeps a few rows of
// blocks (some megabytes at most) and no raster holds the image, by the
// format's limits (its description): "Image too large" for a side past the
// longest the library decodes. A file of fileBytes that cannot hold the
// data of every block it declares would be filled in by the library, and an
// arithmetic-coded file's data has no such bound: those keep the limit of
// CheckJpegImageSize, so that decoding takes no longer than what the file
// holds, or than an image within the raster limit.
void CheckJpegRowsSize(JDIMENSION width, JDIMENSION height, bool arithmeticCoded, int64_t fileBytes);

// Sets the memory bound and installs monitor as the progress monitor that
// enforces the scan limits. monitor must outlive the decompression.
void InstallJpegDecoderLimits(jpeg_decompress_struct& info, jpeg_progress_mgr& monitor);

// The progress monitor: raises the library's fatal error once the input has
// reached a scan beyond the limits. Also called by code that absorbs input
// itself, where the library would not call the monitor.
void CheckJpegScanLimit(j_common_ptr info);

}  // namespace talvik
