// The nearest-neighbour choice: the source pixel under the centre of a
// target pixel.
#pragma once

#include <cstdint>

namespace talvik {

// floor((2x + 1) * sourceSize / (2 * targetSize)), without overflow; below
// sourceSize for every x below targetSize.
uint32_t CentreSampleIndex(uint32_t x, uint32_t sourceSize, uint32_t targetSize);

}  // namespace talvik
