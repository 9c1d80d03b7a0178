// Mutated PNG files almost always fail their chunk CRCs, which stops the
// reader before the interesting parts. The PNG fuzz target repairs the CRCs
// of some mutants so that the damage reaches the chunk parser and decoder.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik {

// Recomputes the CRC of every whole chunk after the signature, in place;
// stops at the first chunk that runs past the end.
void RepairPngCrcs(uint8_t* data, size_t size);

}  // namespace talvik
