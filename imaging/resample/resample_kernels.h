// The resampler's inner loops, chosen once per resampler for the row layout
// and the processor.
//
// The horizontal pass works on row groups: a few consecutive source rows,
// converted to floats and stored pixel by pixel, so that it filters all of
// them with one pass over the weights. For source pixel x, row r of the group
// and channel c the value sits at ((x * GroupRows) + r) * channels + c.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/resample/srgb_curve.h"
#include "imaging/row_source.h"

namespace talvik {

// Rows per group for a channel count: the samples of one pixel in all rows
// fill whole vectors (32 or 48 floats), and their sums fit in the processor's
// vector registers.
constexpr uint32_t GroupRows(uint32_t channels) { return channels == 3 ? 16 : 32 / channels; }

// Floats one source pixel takes in a group.
constexpr uint32_t GroupPixelFloats(uint32_t channels) { return GroupRows(channels) * channels; }

// The vertical pass works on blocks of this many floats: filtered rows are
// allocated in whole blocks.
constexpr size_t kVerticalBlockFloats = 32;

// The weights of one pass, as the kernels read them (see WeightTable).
struct WeightView {
  uint32_t taps;
  uint32_t targets;
  const uint32_t* first;
  const float* weights;  // taps per target
};

// How the load and store kernels convert samples.
struct SampleConversion {
  // Colours multiplied by alpha / maximum on loading, divided on storing.
  bool premultiply = false;
  // Colours taken out of the sRGB curve on loading (to linear light, in
  // levels), put back into it on storing; alpha is never transformed.
  bool linearLight = false;
};

struct ResampleKernels {
  // Converts rows[0] to rows[count - 1] (stored samples, `width` pixels
  // each) into rows 0 to count - 1 of the group; its other rows keep their
  // values. In linear light the colours come from the tables (`srgb`), and
  // premultiplication follows that. The group has room for one float more
  // than its pixels take.
  void (*loadGroup)(const uint8_t* const* rows, uint32_t count, uint32_t width, float* group,
                    const SrgbTables* srgb);
  // Filters every row of the group horizontally: target pixel x of row r
  // goes where source pixel x of row r would go in a group. The first
  // `continued` target pixels add their sums to what `filtered` holds for
  // them (the part of their taps that an earlier piece of the source rows
  // gave); the others start from 0. The taps are added in order either way.
  void (*filterGroup)(const float* group, const WeightView& weights, float* filtered, uint32_t continued);
  // Copies row r < count of `width` filtered pixels to rows[r] (channels
  // floats per pixel). `filtered` and every row have room for one float more.
  void (*unpackGroup)(const float* filtered, uint32_t width, uint32_t count, float* const* rows);
  // target[i] += sum over k < taps of weights[k] * rows[k][i], the products
  // added in order of k, for i below `count` rounded up to whole blocks.
  void (*accumulateVertically)(const float* const* rows, const float* weights, uint32_t taps, float* target,
                               size_t count);
  // `width` pixels of floats to one row of samples: premultiplied colours
  // divided by alpha (colour 0 where alpha is below 0.5, which rounds to 0),
  // in linear light colours encoded with the tables (`srgb`), every value
  // rounded to the nearest level and held to the sample's range. The floats
  // are used up: they may be changed.
  void (*storeRow)(float* values, uint32_t width, uint8_t* row, const SrgbTables* srgb);
  // The tables for the layout's samples in linear light; null otherwise.
  const SrgbTables* srgb;
};

// For 1 to 4 channels of 1- or 2-byte samples; premultiply only with alpha.
ResampleKernels ChooseResampleKernels(const RowLayout& layout, SampleConversion conversion);

// Whether the processor has wider vectors than every processor of its kind
// (AVX2 on x86-64) and kernels for them were built.
bool WideResampleKernelsAvailable();

// On by default. Both kinds of kernels give the same bytes; tests and
// benchmarks switch the wide ones off to compare.
void SetWideResampleKernelsEnabled(bool enabled);

}  // namespace talvik
