// Vectors of floats that the compiler keeps in vector registers where it
// has them. The resampler's inner loops are written with them so that their
// vector form does not depend on the optimiser's loop heuristics; every lane
// does the same IEEE operations in the same order whatever the vector's
// width, so all widths give the same bytes.
//
// Everything here is local to each source file that includes it (an unnamed
// namespace): the kernels are compiled once for every processor and once for
// processors with wider vectors, and no copy of one may stand in for the
// other at link time. For the same reason the kernels call no inline function
// declared outside such a namespace at run time (constants only).
#pragma once

#include <cstring>

namespace talvik {
namespace {

#if defined(__GNUC__)
using Float4 = float __attribute__((vector_size(16)));
#if defined(__AVX__)
using Float8 = float __attribute__((vector_size(32)));
#endif

template <typename Vector>
Vector SplatVector(float value) {
  return Vector{} + value;
}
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

template <typename Vector>
Vector SplatVector(float value) {
  return Vector{value, value, value, value};
}
#endif

template <typename Vector>
constexpr unsigned kLanes = sizeof(Vector) / sizeof(float);

template <typename Vector>
Vector LoadVector(const float* from) {
  Vector value;
  std::memcpy(&value, from, sizeof value);
  return value;
}

// By value: a reference would keep arrays of sums in memory instead of registers.
template <typename Vector>
void StoreVector(float* to, Vector value) {
  std::memcpy(to, &value, sizeof value);
}

// The smaller and larger of two floats, as the processor's minimum and
// maximum instructions take them (the second when they compare unordered).
inline float Smaller(float a, float b) { return a < b ? a : b; }
inline float Larger(float a, float b) { return a > b ? a : b; }

}  // namespace
}  // namespace talvik
