/*
 * Refuses a result whose sides or pixel count exceed its format's limits.
 */
#include "road/output_limits.h"

#include <string>

#include "imaging/exception.h"

namespace talvik {

void CheckOutputSize(const FormatDescription& format, uint64_t width, uint64_t height) {
  const FormatLimits& limits = format.limits;
  // Dividing avoids an overflowing product: with maxPixels 100 and width 30, height 3 fits and 4
  // does not.
  const bool pixelsFit = limits.maxPixels == 0 || width == 0 || height <= limits.maxPixels / width;
  if (width > limits.maxWidth || height > limits.maxHeight || !pixelsFit)
    throw Exception("Too large for " + std::string(format.name) + " (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
}

}  // namespace talvik
