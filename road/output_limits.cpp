/*
 * Refuses a result whose sides or pixel count exceed the format's limits.
 */
#include "road/output_limits.h"

#include <string>

#include "imaging/exception.h"

namespace talvik {

void CheckOutputSize(const FormatDescription& format, uint64_t width, uint64_t height) {
  // Dividing avoids an overflowing product: 100 pixels at width 30 allow height 3. A maxPixels of
  // 0 sets no limit.
  const bool pixelsFit = format.maxPixels == 0 || width == 0 || height <= format.maxPixels / width;
  if (width > format.maxWidth || height > format.maxHeight || !pixelsFit)
    throw Exception("Too large for " + std::string(format.name) + " (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
}

}  // namespace talvik
