// The five row filters of PNG filter method 0. Each predicts a byte from its
// left neighbour (one pixel back), the byte above and the byte above-left;
// bytes left of the first pixel and above the first row count as 0.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik::png {

inline constexpr uint8_t kFilterNone = 0;
inline constexpr uint8_t kFilterSub = 1;
inline constexpr uint8_t kFilterUp = 2;
inline constexpr uint8_t kFilterAverage = 3;
inline constexpr uint8_t kFilterPaeth = 4;
inline constexpr uint8_t kLastFilterType = kFilterPaeth;

// Ties go to left, then to up.
uint8_t PaethPredictor(uint8_t left, uint8_t up, uint8_t upLeft);

// Undoes filter type (0..4) in place; previous is the reconstructed row above.
void UnfilterRow(uint8_t type, uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes);

// Applies filter type (0..4) to the raw row into out (count bytes).
void FilterRow(uint8_t type, const uint8_t* row, const uint8_t* previous, uint8_t* out, size_t count,
               size_t pixelBytes);

// The filter type whose output for the row is smallest as a sum of the
// bytes' distances from 0 taken as signed values: small residues are what
// deflate codes shortest. Ties go to the lower type.
uint8_t ChooseAdaptiveFilter(const uint8_t* row, const uint8_t* previous, size_t count, size_t pixelBytes);

}  // namespace talvik::png
