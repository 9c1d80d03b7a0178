// Turns one stored line of a bitmap into colours, and into palette indexes
// for files of 8 bits or fewer.
#pragma once

#include <cstdint>

#include "codecs/bmp/dib_header.h"
#include "imaging/rgba16.h"

namespace talvik {

// The line must hold DibLineSize(info.BitCount, width) + 3 bytes: bit-field
// pixels are loaded four bytes at a time. palette holds at least
// 2^BitCount entries for palette files; indexes is written only for them.
void DecodeDibLine(const DibHeaderInfo& info, const uint8_t* line, uint32_t width, const Rgba16* palette,
                   uint8_t* indexes, Rgba16* colors);

// A 5-bit field with its bits repeated to fill 16 bits (31 gives 0xFFFF).
constexpr uint16_t ExpandFiveBits(uint32_t field) { return static_cast<uint16_t>(field * 0x842 + (field >> 4)); }

// An 8-bit sample widened by repeating its byte.
constexpr uint16_t ExpandByte(uint8_t sample) { return static_cast<uint16_t>(sample * 257); }

}  // namespace talvik
