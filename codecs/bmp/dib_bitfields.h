// Channel masks of bit-field bitmaps: where a channel sits and how its bits
// become a 16-bit channel value.
#pragma once

#include <cstdint>

namespace talvik {

// Zero bits below the lowest one bit; 32 for an empty mask.
uint8_t MaskShift(uint32_t mask);

// Consecutive one bits from the shift up (a mask with gaps counts its lowest
// run only).
uint8_t MaskSize(uint32_t mask, uint8_t shift);

// The channel's bits moved to the top of 16 bits and repeated downwards, so
// that an all-ones channel gives 0xFFFF. An empty channel gives 0.
uint16_t ExpandBitField(uint32_t value, uint32_t mask, uint8_t shift, uint8_t size);

}  // namespace talvik
