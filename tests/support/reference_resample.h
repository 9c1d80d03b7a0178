// A plain double-precision resampler that the resampler's tests and the
// quality tool compare against: the whole image in memory, one weight at a
// time, no shortcuts. It follows the same conventions as the real one
// (pixel-centre mapping, kernel stretched when shrinking, taps outside the
// image dropped and the rest normalised, colours weighted by alpha) so that
// the two agree to within rounding. A pixel whose alpha rounds to 0 gets
// colour 0. In linear light it takes colours out of the sRGB curve first and
// puts them back last, alpha untouched.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/resample/resample_filter.h"
#include "imaging/resample/resample_options.h"
#include "imaging/row_source.h"

namespace talvik::testing {

// The exact target samples (channels per pixel, rows top to bottom), neither
// rounded nor held to the sample range (except linear colours, held to it
// before they are encoded). `pixels` holds layout.height rows of
// layout.RowBytes() bytes.
std::vector<double> ReferenceResample(const RowLayout& layout, const uint8_t* pixels, uint32_t targetWidth,
                                      uint32_t targetHeight, ResampleFilter filter, ResampleOptions options = {});

// The sRGB transfer curve: encoded (0 to 1) to linear light (0 to 1), and back.
double SrgbDecode(double encoded);
double SrgbEncode(double linear);

// Values rounded to the nearest level and held to the range of `sampleBytes`
// samples (1, or 2 for native uint16_t), packed as rows are.
std::vector<uint8_t> RoundToSamples(const std::vector<double>& values, uint32_t sampleBytes);

// The largest level of a sample of that many bytes.
double SampleMaximum(uint32_t sampleBytes);

}  // namespace talvik::testing
