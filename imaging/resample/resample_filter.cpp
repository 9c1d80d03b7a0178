#include "imaging/resample/resample_filter.h"

#include <cmath>
#include <numbers>

namespace talvik {
namespace {

constexpr double kBoxSupport = 0.5;
constexpr double kTriangleSupport = 1.0;
constexpr double kCubicSupport = 2.0;
constexpr double kLanczosLobes = 3.0;

// The two-parameter family of cubic kernels with the B and C of a filter.
double Cubic(double b, double c, double x) {
  x = std::fabs(x);
  if (x < 1.0)
    return ((12.0 - 9.0 * b - 6.0 * c) * x * x * x + (-18.0 + 12.0 * b + 6.0 * c) * x * x + (6.0 - 2.0 * b)) / 6.0;
  if (x < 2.0)
    return ((-b - 6.0 * c) * x * x * x + (6.0 * b + 30.0 * c) * x * x + (-12.0 * b - 48.0 * c) * x +
            (8.0 * b + 24.0 * c)) /
           6.0;
  return 0.0;
}

// sinc(x) * sinc(x / 3) with one sine: with s = sin(pi x / 3),
// sin(pi x) = s (3 - 4 s^2), so the product is 3 s^2 (3 - 4 s^2) / (pi x)^2.
// Weights of every thumbnail are computed with it, so the second sine counts.
double Lanczos3(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  const double s = std::sin(px / kLanczosLobes);
  return kLanczosLobes * s * s * (3.0 - 4.0 * s * s) / (px * px);
}

}  // namespace

double FilterSupport(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::Nearest:
    case ResampleFilter::Box:
      return kBoxSupport;
    case ResampleFilter::Triangle:
      return kTriangleSupport;
    case ResampleFilter::CatmullRom:
    case ResampleFilter::Mitchell:
      return kCubicSupport;
    case ResampleFilter::Lanczos3:
      return kLanczosLobes;
  }
  return kBoxSupport;
}

double FilterKernel(ResampleFilter filter, double x) {
  switch (filter) {
    case ResampleFilter::Nearest:
    case ResampleFilter::Box:
      // Half-open, so that a centre on the boundary of two pixels takes one
      // of them, not their average.
      return x >= -kBoxSupport && x < kBoxSupport ? 1.0 : 0.0;
    case ResampleFilter::Triangle:
      return std::fmax(0.0, 1.0 - std::fabs(x));
    case ResampleFilter::CatmullRom:
      return Cubic(0.0, 0.5, x);
    case ResampleFilter::Mitchell:
      return Cubic(1.0 / 3.0, 1.0 / 3.0, x);
    case ResampleFilter::Lanczos3:
      return std::fabs(x) < kLanczosLobes ? Lanczos3(x) : 0.0;
  }
  return 0.0;
}

}  // namespace talvik
