#pragma once

#include <QImage>
#include <QSize>

#include "imaging/raster_image.h"

namespace talvik {

// The raster stretched to drawn pixels, of which only the top-left shown
// pixels are made (shown is cut to drawn), by the core's preview sampling.
// The image is never larger than shown, whatever the raster's size; it is
// null when nothing is shown or when the image cannot be made.
QImage SampledImage(RasterImage& raster, QSize drawn, QSize shown);

}  // namespace talvik
