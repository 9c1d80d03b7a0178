#include "reference_resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace talvik::testing {
namespace {

// While enlarging, the box takes the pixel whose half-open cell holds the
// centre; while shrinking, the pixels whose centres its own half-open cell
// holds.
double Kernel(ResampleFilter filter, double x, bool enlarging) {
  const double a = std::abs(x);
  // Cubic kernels from their B and C parameters.
  const auto cubic = [a](double b, double c) {
    if (a < 1) return ((12 - 9 * b - 6 * c) * a * a * a + (-18 + 12 * b + 6 * c) * a * a + (6 - 2 * b)) / 6;
    if (a < 2)
      return ((-b - 6 * c) * a * a * a + (6 * b + 30 * c) * a * a + (-12 * b - 48 * c) * a + (8 * b + 24 * c)) / 6;
    return 0.0;
  };
  const auto sinc = [](double t) { return t == 0 ? 1.0 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t); };
  switch (filter) {
    case ResampleFilter::Nearest:
    case ResampleFilter::Box:
      return enlarging ? (x > -0.5 && x <= 0.5 ? 1 : 0) : (x >= -0.5 && x < 0.5 ? 1 : 0);
    case ResampleFilter::Triangle:
      return a < 1 ? 1 - a : 0;
    case ResampleFilter::CatmullRom:
      return cubic(0, 0.5);
    case ResampleFilter::Mitchell:
      return cubic(1.0 / 3, 1.0 / 3);
    case ResampleFilter::Lanczos3:
      return a < 3 ? sinc(x) * sinc(x / 3) : 0;
  }
  return 0;
}

// Half-widths that must agree with Kernel, which is zero beyond them: too small a value would cut
// off taps. The default serves Box; Nearest never gets here, as TapsFor returns first.
double Support(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::Triangle:
      return 1;
    case ResampleFilter::CatmullRom:
    case ResampleFilter::Mitchell:
      return 2;
    case ResampleFilter::Lanczos3:
      return 3;
    default:
      return 0.5;
  }
}

// The source pixels one target pixel reads, from `first` on, with their weights.
struct Taps {
  size_t first = 0;
  std::vector<double> weights;
};

Taps TapsFor(ResampleFilter filter, uint32_t target, uint32_t sourceSize, uint32_t targetSize) {
  if (filter == ResampleFilter::Nearest)
    return {static_cast<size_t>(std::floor((2.0 * target + 1) * sourceSize / (2.0 * targetSize))), {1.0}};
  const double centre = (target + 0.5) * sourceSize / targetSize - 0.5;
  const double factor = std::max(1.0, static_cast<double>(sourceSize) / targetSize);
  const double radius = Support(filter) * factor;
  Taps taps;
  double sum = 0;
  for (uint32_t j = 0; j < sourceSize; ++j) {
    if (std::abs(j - centre) > radius) continue;
    if (taps.weights.empty()) taps.first = j;
    taps.weights.push_back(Kernel(filter, (j - centre) / factor, sourceSize <= targetSize));
    sum += taps.weights.back();
  }
  for (double& w : taps.weights) w /= sum;
  return taps;
}

std::vector<Taps> TapTable(ResampleFilter filter, uint32_t sourceSize, uint32_t targetSize) {
  std::vector<Taps> table;
  for (uint32_t i = 0; i < targetSize; ++i) table.push_back(TapsFor(filter, i, sourceSize, targetSize));
  return table;
}

std::vector<double> ReadSamples(const RowLayout& layout, const uint8_t* pixels) {
  std::vector<double> values(size_t{layout.width} * layout.height * layout.channels);
  for (size_t i = 0; i < values.size(); ++i) {
    if (layout.sampleBytes == 2) {
      uint16_t sample;
      // Copied bytewise because pixels need not be aligned for uint16_t; the sample is in native
      // order.
      std::memcpy(&sample, pixels + 2 * i, 2);
      values[i] = sample;
    } else {
      values[i] = pixels[i];
    }
  }
  return values;
}

// Applies `curve` to every colour sample (not alpha) in level units.
template <typename Curve>
void TransformColours(std::vector<double>& samples, uint32_t channels, bool hasAlpha, double maximum, Curve curve) {
  // Alpha is the last channel of each pixel. The curve works on 0 to 1, so samples are scaled down
  // and back up around it.
  for (size_t i = 0; i < samples.size(); ++i)
    if (!hasAlpha || i % channels != channels - 1) samples[i] = curve(samples[i] / maximum) * maximum;
}

}  // namespace

// A straight segment near black, then a power curve. The two limits correspond: 0.04045 / 12.92 is
// about 0.0031308, so decoding and encoding switch at the same point.
double SrgbDecode(double encoded) {
  return encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4);
}

double SrgbEncode(double linear) {
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

double SampleMaximum(uint32_t sampleBytes) { return sampleBytes == 2 ? 65535.0 : 255.0; }

std::vector<double> ReferenceResample(const RowLayout& layout, const uint8_t* pixels, uint32_t targetWidth,
                                      uint32_t targetHeight, ResampleFilter filter, ResampleOptions options) {
  const uint32_t channels = layout.channels;
  const double maximum = SampleMaximum(layout.sampleBytes);
  const bool premultiply = layout.HasAlpha() && filter != ResampleFilter::Nearest;
  const bool linear = options.linearLight && filter != ResampleFilter::Nearest;
  std::vector<double> source = ReadSamples(layout, pixels);
  if (linear) TransformColours(source, channels, layout.HasAlpha(), maximum, SrgbDecode);
  const auto at = [channels](std::vector<double>& image, size_t width, size_t x, size_t y, size_t c) -> double& {
    return image[(y * width + x) * channels + c];
  };
  if (premultiply)
    for (size_t p = 0; p < source.size(); p += channels)
      for (size_t c = 0; c + 1 < channels; ++c) source[p + c] *= source[p + channels - 1] / maximum;

  const std::vector<Taps> columns = TapTable(filter, layout.width, targetWidth);
  const std::vector<Taps> rows = TapTable(filter, layout.height, targetHeight);
  std::vector<double> wide(size_t{targetWidth} * layout.height * channels, 0.0);
  for (size_t y = 0; y < layout.height; ++y)
    for (size_t x = 0; x < targetWidth; ++x)
      for (size_t c = 0; c < channels; ++c)
        for (size_t k = 0; k < columns[x].weights.size(); ++k)
          at(wide, targetWidth, x, y, c) +=
              columns[x].weights[k] * at(source, layout.width, columns[x].first + k, y, c);
  std::vector<double> target(size_t{targetWidth} * targetHeight * channels, 0.0);
  for (size_t y = 0; y < targetHeight; ++y)
    for (size_t x = 0; x < targetWidth; ++x)
      for (size_t c = 0; c < channels; ++c)
        for (size_t k = 0; k < rows[y].weights.size(); ++k)
          at(target, targetWidth, x, y, c) += rows[y].weights[k] * at(wide, targetWidth, x, rows[y].first + k, c);

  if (premultiply)
    for (size_t p = 0; p < target.size(); p += channels) {
      // Filtered alpha can be zero, or negative from kernels with negative lobes, so small values
      // must not reach the division. Otherwise it reverses the weighting: 8-bit colour 200 at
      // alpha 51 was carried as 40, and 40 * 255 / 51 gives 200 again.
      const double alpha = target[p + channels - 1];
      for (size_t c = 0; c + 1 < channels; ++c) target[p + c] = alpha >= 0.5 ? target[p + c] * maximum / alpha : 0;
    }
  if (linear)
    TransformColours(target, channels, layout.HasAlpha(), maximum,
                     [](double value) { return SrgbEncode(std::clamp(value, 0.0, 1.0)); });
  return target;
}

std::vector<uint8_t> RoundToSamples(const std::vector<double>& values, uint32_t sampleBytes) {
  const double maximum = SampleMaximum(sampleBytes);
  std::vector<uint8_t> bytes(values.size() * sampleBytes);
  for (size_t i = 0; i < values.size(); ++i) {
    // Clamping comes before the cast, as an out-of-range double has no defined integer conversion.
    // Halves go up: 2.5 becomes 3, while -3 becomes 0 and 300 becomes 255 at one byte.
    const double level = std::floor(std::clamp(values[i], 0.0, maximum) + 0.5);
    if (sampleBytes == 2) {
      const uint16_t sample = static_cast<uint16_t>(level);
      std::memcpy(bytes.data() + 2 * i, &sample, 2);
    } else {
      bytes[i] = static_cast<uint8_t>(level);
    }
  }
  return bytes;
}

}  // namespace talvik::testing
