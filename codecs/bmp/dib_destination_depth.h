// The bit depth whose reader layout a bitmap's pixels get: the smallest of
// the standard layouts that keeps every colour the file can hold.
#pragma once

#include <cstdint>

#include "codecs/bmp/dib_header.h"
#include "imaging/rgba16.h"

namespace talvik {

// palette holds the file's colour table (at least 2^BitCount entries) for
// files of 8 bits or fewer. 1-bit files whose two colours are both pure
// black or white keep 1 bit; 16-bit files keep 5-6-5 or 5-5-5 fields in
// the 16- or 15-bit layout; 32-bit files without alpha take 24 bits, and
// every other file the depth of its bit count (24 bits for 4- and 8-bit
// palette files and for 16-bit files with any other fields).
uint32_t DestinationDepth(const DibHeaderInfo& info, const Rgba16* palette);

}  // namespace talvik
