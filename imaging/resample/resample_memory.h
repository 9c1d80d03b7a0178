// What a resample request may ask for: layouts the resampler takes, sizes
// of at least one pixel, and working memory within a fixed budget.
#pragma once

#include <cstdint>

#include "imaging/resample/resample_filter.h"
#include "imaging/row_source.h"

namespace talvik {

// Working memory one resampler may hold: weight tables, the source rows being
// converted, the window of filtered rows and the target row. Thumbnails of
// even very large pictures need a few megabytes; only absurd requests (a
// huge reduction into a huge target) come near it.
constexpr uint64_t kMaxResampleWorkingBytes = uint64_t{256} << 20;

// The working memory a resampler for this request allocates (at most; it
// saturates at UINT64_MAX instead of overflowing).
uint64_t ResampleWorkingBytes(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight,
                              ResampleFilter filter);

// Raises ImageException unless the source has 1 to 4 channels of 1- or 2-byte
// samples, source and target are at least 1 x 1, and the working memory stays
// within kMaxResampleWorkingBytes.
void CheckResampleRequest(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter);

// Floats of one filtered row: whole blocks of the vertical pass, with room
// for at least one float more than the row holds.
uint64_t FilteredRowFloats(uint32_t width, uint32_t channels);

}  // namespace talvik
