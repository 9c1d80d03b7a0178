// Pixels for the resampler's tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "imaging/row_source.h"

namespace talvik::testing {

// Every sample from a seeded generator, over the whole range of the sample.
std::vector<uint8_t> NoiseImage(const RowLayout& layout, uint32_t seed);

// Pixels that alternate, every other one "odd" ((x + y) % 2 == 1), each
// sample from `sample`(odd, channel).
std::vector<uint8_t> Checkerboard(const RowLayout& layout, const std::function<uint32_t(bool, uint32_t)>& sample);

// Sample i of a packed buffer of 1- or 2-byte samples.
uint32_t SampleAt(const std::vector<uint8_t>& pixels, uint32_t sampleBytes, size_t i);

// Sets sample i of a packed buffer.
void SetSample(std::vector<uint8_t>& pixels, uint32_t sampleBytes, size_t i, uint32_t value);

// The layout of a width x height image of 1-byte or 2-byte samples.
RowLayout MakeLayout(uint32_t width, uint32_t height, uint32_t channels, uint32_t sampleBytes);

}  // namespace talvik::testing
