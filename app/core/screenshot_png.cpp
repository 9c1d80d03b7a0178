/*
 * Copies a window picture into a 24-bit PNG, dropping the fourth byte of each pixel. The raster
 * takes 16-bit channels, so each byte is multiplied by 257, which maps 0 to 0 and 255 to 65535.
 */
#include "app/core/screenshot_png.h"

#include <filesystem>

#include "platform/file_names.h"
#include "platform/graphic.h"

namespace talvik {

void SaveScreenshotPng(const uint8_t* pixels, int width, int height, ptrdiff_t stride, const std::string& path) {
  Graphic png(BuiltFormat("PNG"));
  png.SetSize(width, height);
  png.SetPixelFormat(PixelFormat::pf24bit);
  RasterImage& raster = png.Raster();
  for (int y = 0; y < height; ++y) {
    const uint8_t* pixel = pixels + y * stride;
    for (int x = 0; x < width; ++x, pixel += 4)
      raster.SetColor(x, y,
                      MakeColor(static_cast<uint16_t>(pixel[2] * 257), static_cast<uint16_t>(pixel[1] * 257),
                                static_cast<uint16_t>(pixel[0] * 257)));
  }
  // Removing a file that does not exist is no error, so a first save passes too.
  std::filesystem::remove(PathFromUtf8(path));
  png.SaveToFile(path);
}

}  // namespace talvik
