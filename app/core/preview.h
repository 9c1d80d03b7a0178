// The preview area's state (its picture and display settings) and the
// pixels a front-end draws of it: our own centre-sampling stretch, the one
// the canvas uses, so that every front-end shows the same pixels.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/core/preview_rect.h"
#include "platform/picture.h"

namespace talvik {

class Preview {
public:
  Picture& GetPicture() { return picture_; }
  const Picture& GetPicture() const { return picture_; }
  bool Empty() const { return picture_.Empty(); }
  void Clear();
  // Counts the changes of the picture, so a front-end knows when the
  // pixels it keeps are stale.
  unsigned Generation() const { return generation_; }
  void PictureChanged() { ++generation_; }

  bool stretch = false;       // off at start
  bool proportional = false;  // off at start

  // The size the picture is drawn at from the top-left corner of an area of
  // areaWidth x areaHeight: its own size unless stretched, the area's when
  // stretched without proportions, else the proportional fit.
  PreviewRect DrawnSize(int areaWidth, int areaHeight) const;

private:
  Picture picture_;
  unsigned generation_ = 0;
};

// Writes the top-left shownWidth x shownHeight pixels of the raster
// stretched to drawnWidth x drawnHeight (shown within drawn) as rows of
// blue, green, red and straight alpha bytes, stride bytes apart. Each pixel
// is the source pixel centre sampling picks, with no blending; its colours
// are the raster's high bytes.
void SamplePreviewPixels(RasterImage& raster, int drawnWidth, int drawnHeight, int shownWidth, int shownHeight,
                         uint8_t* pixels, ptrdiff_t stride);

}  // namespace talvik
