// The writer moves whole rows of colours (plus an index per pixel) at a time;
// those row buffers stay within the raster limit too. The reader refuses the
// same rows, so that whatever loads can be saved again.
#pragma once

#include <cstdint>

namespace talvik {

// Raises "Image too large (W x H)" when a row of width pixels would not fit.
void CheckRowSize(int64_t width, int64_t height);

}  // namespace talvik
