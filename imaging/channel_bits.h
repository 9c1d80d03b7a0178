// Reading and writing one channel of one pixel in any supported raw layout.
#pragma once

#include <array>
#include <cstdint>

#include "imaging/raw_image.h"

namespace talvik {

// ChannelExpansion[n][top3] holds the low-bit fill that widens an n-bit value
// (n < 16) whose top three bits, once moved to bit 15, are top3.
using ChannelExpansionTable = std::array<std::array<uint16_t, 8>, 16>;
extern const ChannelExpansionTable ChannelExpansion;

// Widens an n-bit channel value to 16 bits by repeating its top bits downwards.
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
