#pragma once

#include "platform/graphic.h"

namespace talvik {

// A bitmap picture: read and written as BMP. Reads mark the pixels of the
// key colour in the mask (automatic transparency).
class Bitmap : public Graphic {
public:
  Bitmap();

  Bitmap* AsBitmap() override { return this; }
};

}  // namespace talvik
