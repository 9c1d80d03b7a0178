// Ink without a profile to say what it looks like: each ink takes away its
// share of the light of its complementary primary, and black of all three:
// red = (1 - cyan) x (1 - black), and so on, in 8-bit levels rounded.
#pragma once

#include <cstdint>

namespace talvik {

// `ink` holds 4 samples a pixel (0 no ink), `rgb` receives 3.
void InkToRgb(const uint8_t* ink, uint8_t* rgb, uint32_t pixels);

}  // namespace talvik
