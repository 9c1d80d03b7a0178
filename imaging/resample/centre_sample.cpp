#include "imaging/resample/centre_sample.h"

namespace talvik {

uint32_t CentreSampleIndex(uint32_t x, uint32_t sourceSize, uint32_t targetSize) {
  // (2x + 1) < 2^33 and sourceSize < 2^32: the product fits in 64 bits.
  return static_cast<uint32_t>((2 * uint64_t{x} + 1) * sourceSize / (2 * uint64_t{targetSize}));
}

}  // namespace talvik
