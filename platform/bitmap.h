#pragma once

#include "platform/graphic.h"

namespace talvik {

// A bitmap picture: the picture of BMP, the format the platform's bitmaps
// are read and written as. Reads mark the pixels of the key colour in the
// mask (automatic transparency).
class Bitmap : public Graphic {
public:
  Bitmap();

  Bitmap* AsBitmap() override { return this; }
};

// The format of bitmaps.
const FormatDescription& BitmapFormat();

}  // namespace talvik
