/*
 * Turns a pair of RGB profiles into lookup tables and one matrix, then runs rows through them.
 * Make does all the work that can fail: it checks both profiles, multiplies the source's colorants
 * by the inverse of the target's and tabulates the curves, giving null at the first obstacle.
 * Convert then reads only those tables and touches no profile. It is written twice, with SSE2
 * vectors and as a plain loop, so a change to the arithmetic of one has to be made in the other.
 */
#include "imaging/colour/matrix_shaper_rows.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talvik {

namespace {

// The position in both tag lists is the channel's place in a pixel and its column in the matrix,
// so their order must stay red, green, blue.
constexpr cmsTagSignature kColorantTags[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
constexpr cmsTagSignature kCurveTags[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
constexpr uint32_t kN = 3;
constexpr float kTopLevel = 255;

using Matrix = std::array<double, kN * kN>;

// A profile can carry lookup tables beside its matrix, and the library prefers the tables. The
// direction matters because tables for reading from a device and for writing to it are separate
// tags.
bool UsedAsMatrixShaper(cmsHPROFILE profile, cmsUInt32Number intent, cmsUInt32Number direction) {
  return cmsGetColorSpace(profile) == cmsSigRgbData && cmsIsMatrixShaper(profile) &&
         !cmsIsCLUT(profile, intent, direction);
}

// The colorants as columns: red, green and blue in the connection space.
bool ReadColorants(cmsHPROFILE profile, Matrix& m) {
  for (uint32_t column = 0; column < kN; ++column) {
    const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, kColorantTags[column]));
    if (xyz == nullptr) return false;
    m[column] = xyz->X, m[kN + column] = xyz->Y, m[2 * kN + column] = xyz->Z;
  }
  return true;
}

// Indices that wrap round modulo 3 give each cofactor its sign: for r = 0, c = 1 the product is
// m21 x m02 - m22 x m01, already negated.
bool Invert(const Matrix& m, Matrix& inverse) {
  const auto at = [&](uint32_t r, uint32_t c) { return m[r * kN + c]; };
  const double det = at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
                     at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
                     at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
  // Colorants that lie nearly in one plane have no usable inverse; dividing by such a determinant
  // would give huge or infinite factors.
  if (!std::isfinite(det) || std::fabs(det) < 1e-9) return false;
  for (uint32_t r = 0; r < kN; ++r)
    for (uint32_t c = 0; c < kN; ++c) {
      // The cofactor of (c, r), over the determinant.
      const uint32_t r1 = (c + 1) % kN, r2 = (c + 2) % kN, c1 = (r + 1) % kN, c2 = (r + 2) % kN;
      inverse[r * kN + c] = (at(r1, c1) * at(r2, c2) - at(r1, c2) * at(r2, c1)) / det;
    }
  return true;
}

const cmsToneCurve* CurveOf(cmsHPROFILE profile, uint32_t channel) {
  return static_cast<const cmsToneCurve*>(cmsReadTag(profile, kCurveTags[channel]));
}


}  // namespace

std::unique_ptr<MatrixShaperRows> MatrixShaperRows::Make(cmsHPROFILE source, cmsHPROFILE target,
                                                         cmsUInt32Number intent) {
  if (!UsedAsMatrixShaper(source, intent, LCMS_USED_AS_INPUT) ||
      !UsedAsMatrixShaper(target, intent, LCMS_USED_AS_OUTPUT))
    return nullptr;
  Matrix sourceColorants{}, targetColorants{}, toTarget{};
  if (!ReadColorants(source, sourceColorants) || !ReadColorants(target, targetColorants) ||
      !Invert(targetColorants, toTarget))
    return nullptr;
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<MatrixShaperRows> rows(new MatrixShaperRows());
  for (uint32_t r = 0; r < kN; ++r)
    for (uint32_t c = 0; c < kN; ++c) {
      // Summed in double and narrowed once, so rounding to float happens only at the end.
      double sum = 0;
      for (uint32_t k = 0; k < kN; ++k) sum += toTarget[r * kN + k] * sourceColorants[k * kN + c];
      rows->matrix_[r * kN + c] = static_cast<float>(sum);
    }
  for (uint32_t channel = 0; channel < kColours; ++channel) {
    const cmsToneCurve* in = CurveOf(source, channel);
    const cmsToneCurve* out = CurveOf(target, channel);
    // The walk below moves through the levels in one direction only, so a curve that turns back
    // cannot be inverted by it.
    if (in == nullptr || out == nullptr || !cmsIsToneCurveMonotonic(out)) return nullptr;
    for (uint32_t level = 0; level < kLevels; ++level)
      rows->decode_[channel][level] = cmsEvalToneCurveFloat(in, static_cast<float>(level) / kTopLevel);
    // Level k + 1 starts where the target's curve passes k + 1/2.
    std::vector<uint8_t>& encode = rows->encode_[channel];
    encode.resize(kLinearSteps + 1);
    uint32_t level = 0;
    float next = cmsEvalToneCurveFloat(out, 0.5f / kTopLevel);
    for (uint32_t step = 0; step <= kLinearSteps; ++step) {
      const float linear = static_cast<float>(step) / kLinearSteps;
      // A loop, since one step can pass several levels where the curve is flat. With a straight
      // curve, level 1 starts at 0.5 / 255 x 16383 = 32.1, so at step 33. The bound holds the
      // level at 255, which fits the byte.
      while (level + 1 < kLevels && linear >= next) {
        ++level;
        next = cmsEvalToneCurveFloat(out, (static_cast<float>(level) + 0.5f) / kTopLevel);
      }
      encode[step] = static_cast<uint8_t>(level);
    }
  }
  return rows;
}

#if defined(__SSE2__)

// The three colours of a pixel side by side in one vector (the fourth lane
// unused): each operation is the one of the plain loop below, in the same
// order, so the results are the same to the bit; the maximum takes its
// second operand for a value that is not a number, which so clips to 0.
void MatrixShaperRows::Convert(const uint8_t* in, uint8_t* out, uint32_t pixels, uint32_t channels) const {
  const float* m = matrix_.data();
  // Held by columns, so that one product with a source channel adds its share to all three results
  // at once.
  const __m128 column0 = _mm_setr_ps(m[0], m[kN], m[2 * kN], 0);
  const __m128 column1 = _mm_setr_ps(m[1], m[kN + 1], m[2 * kN + 1], 0);
  const __m128 column2 = _mm_setr_ps(m[2], m[kN + 2], m[2 * kN + 2], 0);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
  const __m128 steps = _mm_set1_ps(static_cast<float>(kLinearSteps)), half = _mm_set1_ps(0.5f);
  alignas(16) int32_t index[4];
  for (uint32_t x = 0; x < pixels; ++x, in += channels, out += channels) {
    __m128 linear = _mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, _mm_set1_ps(decode_[0][in[0]])),
                                          _mm_mul_ps(column1, _mm_set1_ps(decode_[1][in[1]]))),
                               _mm_mul_ps(column2, _mm_set1_ps(decode_[2][in[2]])));
    linear = _mm_min_ps(_mm_max_ps(linear, zero), one);
    // Adding a half before truncation rounds to the nearest step; full light gives 16383.5, cut to
    // 16383, the table's last entry.
    _mm_store_si128(reinterpret_cast<__m128i*>(index), _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(linear, steps), half)));
    for (uint32_t c = 0; c < kColours; ++c) out[c] = encode_[c][static_cast<uint32_t>(index[c])];
    if (channels > kColours) out[kColours] = in[kColours];
  }
}

#else

namespace {

// Linear light in 0 to 1 as a table index; anything else (out of gamut, or
// not a number) clips to the ends.
uint32_t StepOf(float linear, float steps) {
  // The order of the arguments matters: std::max returns its first when the comparison fails, so a
  // NaN becomes 0 instead of reaching the integer cast.
  const float clipped = std::min(std::max(0.0f, linear), 1.0f);
  return static_cast<uint32_t>(clipped * steps + 0.5f);
}

}  // namespace

void MatrixShaperRows::Convert(const uint8_t* in, uint8_t* out, uint32_t pixels, uint32_t channels) const {
  const float* m = matrix_.data();
  for (uint32_t x = 0; x < pixels; ++x, in += channels, out += channels) {
    const float r = decode_[0][in[0]], g = decode_[1][in[1]], b = decode_[2][in[2]];
    for (uint32_t c = 0; c < kColours; ++c) {
      const float linear = m[c * kN] * r + m[c * kN + 1] * g + m[c * kN + 2] * b;
      out[c] = encode_[c][StepOf(linear, kLinearSteps)];
    }
    if (channels > kColours) out[kColours] = in[kColours];
  }
}

#endif

}  // namespace talvik
