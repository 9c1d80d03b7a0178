// The sRGB curve's tables and encoders against the exact curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "imaging/resample/srgb_curve.h"
#include "imaging/resample/srgb_encoding_kernel.h"
#include "tests/support/reference_resample.h"

namespace talvik {
namespace {

constexpr double kMaximum8 = 255;
constexpr double kMaximum16 = 65535;

// The level a linear value (in levels) encodes to, rounded half up.
double ExactLevel(float value, double maximum) {
  return std::floor(testing::SrgbEncode(std::clamp(value / maximum, 0.0, 1.0)) * maximum + 0.5);
}

TEST(SrgbCurve, DecodingTablesHoldTheExactCurve) {
  for (const double maximum : {kMaximum8, kMaximum16}) {
    const float* toLinear = SrgbTablesFor(maximum == kMaximum8 ? 1 : 2).toLinear;
    for (uint32_t value = 0; value <= maximum; ++value)
      ASSERT_FLOAT_EQ(toLinear[value], testing::SrgbDecode(value / maximum) * maximum) << value;
  }
}

// Both the encoder and the exact curve rise step by step, so they agree on
// every float once they agree on the floats next to every step, and
// between steps.
TEST(SrgbCurve, EightBitEncodingRoundsAsTheExactCurve) {
  const SrgbTables& tables = SrgbTablesFor(1);
  const auto exact = [&](float value) -> ::testing::AssertionResult {
    if (EncodeSrgb8(value, tables) == ExactLevel(value, kMaximum8)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "linear " << value << " gives " << int{EncodeSrgb8(value, tables)};
  };
  for (uint32_t level = 0; level < kMaximum8; ++level) {
    float step = static_cast<float>(testing::SrgbDecode((level + 0.5) / kMaximum8) * kMaximum8);
    for (int ulp = 0; ulp < 4; ++ulp) step = std::nextafter(step, 0.0f);
    for (int ulp = 0; ulp < 8; ++ulp, step = std::nextafter(step, 256.0f)) ASSERT_TRUE(exact(step));
  }
  constexpr int kValuesPerLevel = 64;
  for (int i = -kValuesPerLevel; i <= 256 * kValuesPerLevel; ++i)
    ASSERT_TRUE(exact(static_cast<float>(i) / kValuesPerLevel));
}

TEST(SrgbCurve, SixteenBitEncodingIsWithinOneLevelOfTheExactCurve) {
  const SrgbTables& tables = SrgbTablesFor(2);
  constexpr int kValuesPerLevel = 16;
  for (int i = -kValuesPerLevel; i <= 65536 * kValuesPerLevel; ++i) {
    const auto value = static_cast<float>(i) / kValuesPerLevel;
    ASSERT_LE(std::abs(EncodeSrgb16(value, tables) - ExactLevel(value, kMaximum16)), 1.0) << "linear " << value;
  }
}

TEST(SrgbCurve, EveryStoredValueComesBackFromLinearLight) {
  const SrgbTables& tables8 = SrgbTablesFor(1);
  for (uint32_t value = 0; value <= kMaximum8; ++value)
    ASSERT_EQ(EncodeSrgb8(tables8.toLinear[value], tables8), value);
  const SrgbTables& tables16 = SrgbTablesFor(2);
  for (uint32_t value = 0; value <= kMaximum16; ++value)
    ASSERT_EQ(EncodeSrgb16(tables16.toLinear[value], tables16), value);
}

}  // namespace
}  // namespace talvik
