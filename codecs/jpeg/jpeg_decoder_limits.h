// Bounds that keep a hostile JPEG file from exhausting memory or time.
#pragma once

#include "codecs/jpeg/jpeg_library.h"
#include "imaging/size_limits.h"

namespace talvik {

// The library's working memory (above all the coefficient buffer of a
// progressive file, which holds the whole image) may grow as large as one
// raster may; beyond that the library fails instead of allocating.
constexpr long kJpegMaxLibraryMemory = static_cast<long>(kMaxRasterBytes);

// Real progressive files have about ten scans. Every scan walks the whole
// coefficient buffer, so a small file of thousands of tiny scans over a large
// image would run for minutes.
constexpr int kJpegMaxScans = 500;

// Sets the memory bound and installs monitor as the progress monitor that
// enforces the scan limit. monitor must outlive the decompression.
void InstallJpegDecoderLimits(jpeg_decompress_struct& info, jpeg_progress_mgr& monitor);

// The progress monitor: raises the library's fatal error once the input has
// reached more than kJpegMaxScans scans. Also called by code that absorbs
// input itself, where the library would not call the monitor.
void CheckJpegScanLimit(j_common_ptr info);

}  // namespace talvik
