// A row group: a few consecutive source rows, converted to floats and stored
// pixel by pixel, so that the horizontal pass filters all of them with one
// pass over the weights. For source pixel x, row r of the group and channel c
// the value sits at ((x * rows) + r) * channels + c.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/row_source.h"

namespace talvik {

// Rows per group for a channel count: the samples of one pixel in all rows
// fill whole Float4s, and their sums fit in the processor's vector registers.
constexpr uint32_t GroupRows(uint32_t channels) { return channels == 1 || channels == 3 ? 16 : 8; }

// Floats one source pixel takes in a group.
constexpr uint32_t GroupPixelFloats(uint32_t channels) { return GroupRows(channels) * channels; }

// Converts rows[0] to rows[count - 1] (stored samples, `width` pixels each)
// into rows 0 to count - 1 of the group; the group's other rows keep their
// values. With premultiply, colour samples are multiplied by alpha / maximum.
using GroupLoader = void (*)(const uint8_t* const* rows, uint32_t count, uint32_t width, float* group);

// For 1 to 4 channels of 1- or 2-byte samples; premultiply only with alpha.
GroupLoader ChooseGroupLoader(const RowLayout& layout, bool premultiply);

}  // namespace talvik
