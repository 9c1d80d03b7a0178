// The vertical pass: one target row as the weighted sum of filtered rows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik {

// The pass works on blocks of this many floats: rows are allocated in whole blocks.
constexpr size_t kVerticalBlockFloats = 16;

// target[i] = sum over k < taps of weights[k] * rows[k][i], for i below
// `count` rounded up to whole blocks.
void FilterVertically(const float* const* rows, const float* weights, uint32_t taps, float* target, size_t count);

}  // namespace talvik
