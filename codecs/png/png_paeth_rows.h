// Undoing the Paeth filter a whole pixel at a time. Every pixel's prediction
// waits for the pixel before it, so the work cannot spread along the row;
// it can spread across the pixel's bytes, which take lanes of one vector.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik::png {

// Undoes the Paeth filter on a row of count bytes in place, for pixels of
// 2 to 8 bytes where the compiler offers vectors; answers false, leaving the
// row untouched, where it does not apply.
bool UnfilterPaethByPixel(uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes);

}  // namespace talvik::png
