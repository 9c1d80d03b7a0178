// Turning an interleaved image upright by its EXIF orientation, the way
// viewers show it. The orientations and what each asks of the stored pixels:
// 1 as stored, 2 mirror left to right, 3 rotate by 180 degrees, 4 mirror top
// to bottom, 5 transpose (mirror across the top-left to bottom-right
// diagonal), 6 rotate 90 degrees clockwise, 7 transverse (mirror across the
// other diagonal), 8 rotate 90 degrees counter-clockwise. 5 to 8 swap width
// and height.
#pragma once

#include <cstdint>

#include "imaging/row_source.h"

namespace talvik {

constexpr int kOrientationAsStored = 1;
constexpr int kOrientationLast = 8;

// True for 1 to 8.
constexpr bool IsOrientation(int orientation) {
  return orientation >= kOrientationAsStored && orientation <= kOrientationLast;
}

// True for the orientations that swap width and height.
bool SwapsSides(int orientation);

// The layout of the upright image. A value outside 1..8 counts as 1.
RowLayout OrientedLayout(const RowLayout& stored, int orientation);

// Writes row y of the upright image of pixels (stored.height rows of
// stored.RowBytes() bytes, without gaps) into row, which holds
// OrientedLayout(stored, orientation).RowBytes() bytes. A value outside 1..8
// counts as 1.
void UprightRow(const RowLayout& stored, const uint8_t* pixels, int orientation, uint32_t y, uint8_t* row);

// Writes the upright image of pixels (stored.height rows of
// stored.RowBytes() bytes, without gaps) into upright, which holds as many
// bytes in the rows of OrientedLayout(stored, orientation). The two buffers
// must not overlap. A value outside 1..8 counts as 1.
void OrientImage(const RowLayout& stored, const uint8_t* pixels, int orientation, uint8_t* upright);

}  // namespace talvik
