// Reading and writing one channel of one pixel in any supported raw layout.
#pragma once

#include <cstdint>

#include "imaging/raw_image.h"

namespace talvik {

// The bits-wide value (1 to 15 bits) repeated from bit 15 downwards, the last
// copy cut at bit 0: all ones give 0xFFFF, and the high byte of the result
// is the value scaled to 8 bits (rounded for fields of 1 to 4 and of 7 bits).
uint16_t RepeatBits(uint32_t value, uint32_t bits);

// Widens an n-bit channel value to 16 bits: fields narrower than 16 bits
// repeat their bits, except that an 8-bit value fills its low byte with
// copies of its top three bits; 16 bits and more are taken as they are.
uint16_t ExpandChannel(uint64_t value, uint32_t bits);

using ReadRawBitsProc = uint16_t (*)(const uint8_t* data, const RawImagePosition& position, uint8_t precision,
                                     uint8_t shift);
using WriteRawBitsProc = void (*)(uint8_t* data, const RawImagePosition& position, uint8_t precision, uint8_t shift,
                                  uint16_t bits);

// Picks the channel routines for a pixel size and order. Answers false for
// sizes other than 1, 2, 4, 8, 16, 24, 32, 48 and 64 bits; the routines then
// read 0 and write nothing.
bool ChooseRawBitsProc(uint32_t bitsPerPixel, RawImageByteOrder byteOrder, RawImageBitOrder bitOrder,
                       ReadRawBitsProc& read, WriteRawBitsProc& write);

}  // namespace talvik
