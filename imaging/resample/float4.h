// Four floats that the compiler keeps in one vector register where it has
// them. The resampler's inner loops are written with it so that their
// vector form does not depend on the optimiser's loop heuristics; every lane
// does the same IEEE operations in the same order on every compiler, so the
// results are the same bytes with or without vector registers.
#pragma once

#include <cstring>

namespace talvik {

#if defined(__GNUC__)
using Float4 = float __attribute__((vector_size(16)));
#else
struct Float4 {
  float lane[4];

  Float4& operator+=(const Float4& other) {
    for (int i = 0; i < 4; ++i) lane[i] += other.lane[i];
    return *this;
  }
  friend Float4 operator*(Float4 a, const Float4& b) {
    for (int i = 0; i < 4; ++i) a.lane[i] *= b.lane[i];
    return a;
  }
};
#endif

inline Float4 LoadFloat4(const float* from) {
  Float4 value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

inline void StoreFloat4(float* to, const Float4& value) { std::memcpy(to, &value, sizeof value); }

inline Float4 SplatFloat4(float value) { return Float4{value, value, value, value}; }

}  // namespace talvik
