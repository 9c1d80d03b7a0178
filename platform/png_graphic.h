#pragma once

#include "platform/graphic.h"

namespace talvik {

// A PNG picture: the reader chooses a layout that keeps the file's precision
// and transparency; the writer follows the raster's layout.
class PngGraphic : public Graphic {
public:
  PngGraphic();
};

}  // namespace talvik
