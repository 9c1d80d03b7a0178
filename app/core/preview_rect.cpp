/*
 * Fits a picture to the area's width first and goes over to the area's height when the result
 * would be too tall.
 */
#include "app/core/preview_rect.h"

#include <cstdint>

namespace talvik {

PreviewRect ProportionalSize(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  // The 64-bit product cannot overflow. 800 x 600 in 384 x 271 gives 288, which is over 271, so
  // the width becomes 800 * 271 / 600 = 361.
  const int64_t height = int64_t{pictureHeight} * areaWidth / pictureWidth;
  if (height > areaHeight)
    return {static_cast<int>(int64_t{pictureWidth} * areaHeight / pictureHeight), areaHeight};
  return {areaWidth, static_cast<int>(height)};
}

}  // namespace talvik
