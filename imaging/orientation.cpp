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

struct Position {
  size_t column = 0;
  size_t row = 0;
};

// Where stored pixel (x, y) of a width x height image stands upright.
Position UprightPosition(int orientation, size_t x, size_t y, size_t width, size_t height) {
  switch (orientation) {
    case kMirrorHorizontal: return {width - 1 - x, y};
    case kRotate180: return {width - 1 - x, height - 1 - y};
    case kMirrorVertical: return {x, height - 1 - y};
    case kTranspose: return {y, x};
    case kRotate90Clockwise: return {height - 1 - y, x};
    case kTransverse: return {height - 1 - y, width - 1 - x};
    case kRotate90CounterClockwise: return {y, width - 1 - x};
    default: return {x, y};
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

void OrientImage(const RowLayout& stored, const uint8_t* pixels, int orientation, uint8_t* upright) {
  const RowLayout target = OrientedLayout(stored, orientation);
  const size_t pixelBytes = size_t{stored.channels} * stored.sampleBytes;
  const size_t targetRowBytes = target.RowBytes();
  for (size_t y = 0; y < stored.height; ++y) {
    const uint8_t* source = pixels + y * stored.RowBytes();
    for (size_t x = 0; x < stored.width; ++x, source += pixelBytes) {
      const Position at = UprightPosition(orientation, x, y, stored.width, stored.height);
      std::memcpy(upright + at.row * targetRowBytes + at.column * pixelBytes, source, pixelBytes);
    }
  }
}

}  // namespace talvik
