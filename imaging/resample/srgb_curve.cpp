#include "imaging/resample/srgb_curve.h"

#include <cmath>
#include <limits>
#include <vector>

namespace talvik {
namespace {

// The curve: a straight start up to the knee, a power segment above it.
constexpr double kLinearSlope = 12.92;
constexpr double kEncodedKnee = 0.04045;
constexpr double kLinearKnee = 0.0031308;
constexpr double kOffset = 0.055;
constexpr double kExponent = 2.4;

constexpr uint32_t kTopLevel8 = 255;
constexpr double kMaximum8 = kTopLevel8;
constexpr double kMaximum16 = 65535;
constexpr float kAboveEveryValue = std::numeric_limits<float>::max();

// The 8-bit level that a linear value (in levels) encodes to, rounded half
// up as the kernels round.
uint32_t ExactLevel8(float value) {
  return static_cast<uint32_t>(std::floor(LinearToSrgb(value / kMaximum8) * kMaximum8 + 0.5));
}

// The smallest float above `start` that encodes to a level above `level`,
// the level `start` encodes to.
float NextLevelThreshold(float start, uint32_t level) {
  if (level == kTopLevel8) return kAboveEveryValue;
  float threshold = static_cast<float>(SrgbToLinear((level + 0.5) / kMaximum8) * kMaximum8);
  while (ExactLevel8(threshold) <= level) threshold = std::nextafter(threshold, kAboveEveryValue);
  for (float below = std::nextafter(threshold, 0.0f); below > start && ExactLevel8(below) > level;
       below = std::nextafter(threshold, 0.0f))
    threshold = below;
  return threshold;
}

// The tables of one sample size, and the view of them the kernels take.
class OwnedTables {
 public:
  explicit OwnedTables(uint32_t sampleBytes) {
    const double maximum = sampleBytes == 2 ? kMaximum16 : kMaximum8;
    toLinear_.resize(static_cast<size_t>(maximum) + 1);
    for (size_t value = 0; value < toLinear_.size(); ++value)
      toLinear_[value] = static_cast<float>(SrgbToLinear(value / maximum) * maximum);
    if (sampleBytes == 2)
      MakeKnots();
    else
      MakeBuckets();
    view_ = SrgbTables{toLinear_.data(), levels_.data(), thresholds_.data(), knots_.data()};
  }

  const SrgbTables& View() const { return view_; }

 private:
  void MakeBuckets() {
    levels_.resize(kSrgbBuckets);
    thresholds_.resize(kSrgbBuckets);
    for (uint32_t bucket = 0; bucket < kSrgbBuckets; ++bucket) {
      // Exact: the bucket count per level is a power of two.
      const float start = static_cast<float>(bucket) / kSrgbBucketsPerLevel;
      const uint32_t level = ExactLevel8(start);
      levels_[bucket] = static_cast<uint8_t>(level);
      thresholds_[bucket] = NextLevelThreshold(start, level);
    }
  }

  void MakeKnots() {
    knots_.resize(kSrgbKnots + 1);
    for (uint32_t knot = 0; knot <= kSrgbKnots; ++knot)
      knots_[knot] = static_cast<float>(LinearToSrgb(static_cast<double>(knot) / kSrgbKnots) * kMaximum16);
  }

  std::vector<float> toLinear_;
  std::vector<uint8_t> levels_;
  std::vector<float> thresholds_;
  std::vector<float> knots_;
  SrgbTables view_{};
};

}  // namespace

double SrgbToLinear(double encoded) {
  return encoded <= kEncodedKnee ? encoded / kLinearSlope : std::pow((encoded + kOffset) / (1 + kOffset), kExponent);
}

double LinearToSrgb(double linear) {
  return linear <= kLinearKnee ? linear * kLinearSlope : (1 + kOffset) * std::pow(linear, 1 / kExponent) - kOffset;
}

const SrgbTables& SrgbTablesFor(uint32_t sampleBytes) {
  if (sampleBytes == 2) {
    static const OwnedTables tables16(2);
    return tables16.View();
  }
  static const OwnedTables tables8(1);
  return tables8.View();
}

}  // namespace talvik
