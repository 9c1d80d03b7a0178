/*
 * Turns a stored interleaved image upright by copying whole pixels, one upright row at a time.
 * OrientImage loops over the upright rows and hands each to UprightRow, which asks
 * WalkOfUprightRow where in the stored bytes that row begins and how far apart its pixels lie. The
 * orientations thus share one copy loop and differ only in a start offset and a step.
 */
#include "imaging/orientation.h"

#include <cstring>

namespace talvik {

namespace {

constexpr int kMirrorHorizontal = 2;
constexpr int kRotate180 = 3;
constexpr int kMirrorVertical = 4;
constexpr int kTranspose = 5;
constexpr int kRotate90Clockwise = 6;
constexpr int kTransverse = 7;
constexpr int kRotate90CounterClockwise = 8;

// Upright row v walks the stored pixels from `first` in steps of `step`
// bytes (a pixel along a stored row, or a whole stored row along a column).
struct StoredWalk {
  // Signed, like step, because mirrored and rotated walks run backwards through the buffer.
  int64_t first = 0;
  int64_t step = 0;
};

// Example: in a 3 by 2 image with one byte per pixel, orientation 6 and v = 0 give first = at(0,
// 1) = 3 and step = -3, so the two-pixel upright row reads bytes 3 and 0, the left column from the
// bottom up.
StoredWalk WalkOfUprightRow(const RowLayout& stored, int orientation, int64_t v) {
  const int64_t pixel = int64_t{stored.channels} * stored.sampleBytes;
  const int64_t row = static_cast<int64_t>(stored.RowBytes());
  const int64_t lastColumn = int64_t{stored.width} - 1;
  const int64_t lastRow = int64_t{stored.height} - 1;
  const auto at = [&](int64_t x, int64_t y) { return y * row + x * pixel; };
  switch (orientation) {
    case kMirrorHorizontal: return {at(lastColumn, v), -pixel};
    case kRotate180: return {at(lastColumn, lastRow - v), -pixel};
    case kMirrorVertical: return {at(0, lastRow - v), pixel};
    case kTranspose: return {at(v, 0), row};
    case kRotate90Clockwise: return {at(v, lastRow), -row};
    case kTransverse: return {at(lastColumn - v, lastRow), -row};
    case kRotate90CounterClockwise: return {at(lastColumn - v, 0), row};
    default: return {at(0, v), pixel};
  }
}

}  // namespace

bool SwapsSides(int orientation) { return orientation >= kTranspose && orientation <= kOrientationLast; }

RowLayout OrientedLayout(const RowLayout& stored, int orientation) {
  RowLayout upright = stored;
  if (SwapsSides(orientation)) {
    upright.width = stored.height;
    upright.height = stored.width;
  }
  return upright;
}

void UprightRow(const RowLayout& stored, const uint8_t* pixels, int orientation, uint32_t y, uint8_t* row) {
  const RowLayout upright = OrientedLayout(stored, orientation);
  const size_t pixelBytes = size_t{stored.channels} * stored.sampleBytes;
  const StoredWalk walk = WalkOfUprightRow(stored, orientation, y);
  const uint8_t* source = pixels + walk.first;
  // The upright width counts the steps; for orientations 5 to 8 that is the stored height.
  for (uint32_t x = 0; x < upright.width; ++x, source += walk.step, row += pixelBytes)
    std::memcpy(row, source, pixelBytes);
}

void OrientImage(const RowLayout& stored, const uint8_t* pixels, int orientation, uint8_t* upright) {
  const RowLayout target = OrientedLayout(stored, orientation);
  for (uint32_t y = 0; y < target.height; ++y) UprightRow(stored, pixels, orientation, y, upright + y * target.RowBytes());
}

}  // namespace talvik
