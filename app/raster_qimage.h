#pragma once

#include <QImage>

#include "imaging/raster_image.h"

namespace talvik {

// The raster's colours (high bytes) as a 32-bit image with straight alpha.
QImage ImageFromRaster(RasterImage& raster);

}  // namespace talvik
