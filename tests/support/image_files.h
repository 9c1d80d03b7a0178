// Image files made through the program's own pictures and writers, for tests
// that need real files on disk.
#pragma once

#include <filesystem>
#include <functional>

#include "imaging/rgba16.h"
#include "platform/pixel_format.h"

namespace talvik::testing {

using PixelFunction = std::function<Rgba16(int x, int y)>;

// A pattern with distinct opaque colours (x, y and their mix).
Rgba16 PatternColor(int x, int y);

// Writes a picture of the type (0 BMP, 1 JPEG, 2 PNG) at the pixel format,
// each pixel from the function.
void WriteImageFile(const std::filesystem::path& path, int type, int width, int height, PixelFormat format,
                    const PixelFunction& pixel = PatternColor);

}  // namespace talvik::testing
