// What a resample request may ask for: layouts the resampler takes, sizes
// of at least one pixel, and working memory within a fixed budget.
#pragma once

#include <cstdint>

#include "imaging/resample/resample_filter.h"
#include "imaging/row_source.h"
#include "imaging/size_limits.h"

namespace talvik {

// Source columns filtered at a time: wider sources are filtered in pieces.
constexpr uint64_t kResamplePieceColumns = 16384;

// The source rows filtered at a time: a whole group for the kernels, fewer
// where the rows are so wide that a group's bytes would pass its room, but
// at least one.
uint32_t GroupRowCount(const RowLayout& source, bool weightsKept);

// The working memory a resampler for this request allocates beside one
// source row (at most; it saturates at UINT64_MAX instead of overflowing).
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
