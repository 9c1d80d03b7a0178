// Saves a picture of the window, rows of blue, green, red and unused bytes,
// as a 24-bit PNG file through the program's own writer (replacing the
// file); used by the front-ends' screenshot programs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvik {

void SaveScreenshotPng(const uint8_t* pixels, int width, int height, ptrdiff_t stride, const std::string& path);

}  // namespace talvik
