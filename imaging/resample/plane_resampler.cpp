/*
 * Each coded plane is filtered on its own, straight to the target's size, and the three meet only
 * in the final conversion of a target row. The constructor sets up one resampler per plane; Run
 * starts them all, then advances them in step, one row from each per target row, so that the
 * levels converted together belong to the same y.
 */
#include "imaging/resample/plane_resampler.h"

#include <algorithm>

namespace talvik {

namespace {

// JFIF's conversion, as the JPEG library's decoder applies it.
constexpr float kRedFromCr = 1.40200f;
constexpr float kGreenFromCb = -0.34414f;
constexpr float kGreenFromCr = -0.71414f;
constexpr float kBlueFromCb = 1.77200f;
constexpr float kChromaZero = 128.0f;
constexpr float kMaxLevel = 255.0f;

// Clamped while still a float, as converting one beyond int32_t's range is undefined. Truncation
// after adding 0.5 rounds halves up: 28.586 gives 29, 300 gives 255, -3 gives 0.
uint8_t RoundLevel(float value) {
  return static_cast<uint8_t>(static_cast<int32_t>(std::min(std::max(value + 0.5f, 0.0f), kMaxLevel)));
}

}  // namespace

// A run of pixels at a time: the levels of each colour in a loop of its
// own, which the compiler makes vector code, then interleaved.
void ConvertYCbCrToRgb(const float* luma, const float* blue, const float* red, uint32_t width, uint8_t* rgb) {
  constexpr uint32_t kRun = 64;
  uint8_t levels[3][kRun];
  for (uint32_t start = 0; start < width; start += kRun) {
    const uint32_t count = std::min(kRun, width - start);
    const float* y = luma + start;
    const float* cb = blue + start;
    const float* cr = red + start;
    // For example, y 100, cb 128 and cr 228 give red 240.2, stored as 240; green 28.586, stored as
    // 29; and blue 100.
    for (uint32_t x = 0; x < count; ++x) levels[0][x] = RoundLevel(y[x] + kRedFromCr * (cr[x] - kChromaZero));
    for (uint32_t x = 0; x < count; ++x)
      levels[1][x] =
          RoundLevel(y[x] + kGreenFromCb * (cb[x] - kChromaZero) + kGreenFromCr * (cr[x] - kChromaZero));
    for (uint32_t x = 0; x < count; ++x) levels[2][x] = RoundLevel(y[x] + kBlueFromCb * (cb[x] - kChromaZero));
    for (uint32_t x = 0; x < count; ++x, rgb += 3) {
      rgb[0] = levels[0][x];
      rgb[1] = levels[1][x];
      rgb[2] = levels[2][x];
    }
  }
}

// Only a reference to the planes is kept, so they must outlive every call of Run.
PlaneResampler::PlaneResampler(CodedPlanes& planes, uint32_t targetWidth, uint32_t targetHeight,
                               ResampleFilter filter)
    : planes_(planes) {
  const RowLayout& luma = planes.Plane(0).Layout();
  target_ = RowLayout{targetWidth, targetHeight, kRgbChannels, 1};
  for (unsigned p = 0; p < kCodedPlaneCount; ++p) {
    ResampleOptions options;
    // Divided as doubles to keep a partial last sample: 101 luma columns at a span of 2 make 50.5,
    // not 50.
    options.sourceSpanX = static_cast<double>(luma.width) / planes.SpanAcross(p);
    options.sourceSpanY = static_cast<double>(luma.height) / planes.SpanDown(p);
    resamplers_[p].emplace(planes.Plane(p).Layout(), targetWidth, targetHeight, filter, options);
  }
  row_.resize(target_.RowBytes());
}

void PlaneResampler::Run(RowSink& sink) {
  for (unsigned p = 0; p < kCodedPlaneCount; ++p) resamplers_[p]->Start(planes_.Plane(p));
  for (uint32_t y = 0; y < target_.height; ++y) {
    const float* luma = resamplers_[0]->NextRow();
    const float* blue = resamplers_[1]->NextRow();
    const float* red = resamplers_[2]->NextRow();
    ConvertYCbCrToRgb(luma, blue, red, target_.width, row_.data());
    // The same buffer is overwritten for the next y, so the sink cannot rely on the pointer's
    // contents after that.
    sink.WriteRow(row_.data());
  }
}

}  // namespace talvik
