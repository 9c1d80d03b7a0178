// WebP files made by the library's own encoders, for the tests and the
// fuzz targets' seeds.
#pragma once

#include <cstdint>
#include <vector>

namespace talvik::testing {

using WebpBytes = std::vector<uint8_t>;

// RGBA samples of a picture with edges, ramps and (where asked) alpha that
// runs from opaque to transparent.
std::vector<uint8_t> RgbaPicture(uint32_t width, uint32_t height, bool alpha);

enum class WebpKind { Lossy, Lossless };

// The picture as a still WebP file; with alpha where asked.
WebpBytes StillWebp(const std::vector<uint8_t>& rgba, uint32_t width, uint32_t height, WebpKind kind, bool alpha);

// An animation of the frames (each RGBA of the canvas's size), lossless,
// keeping the colours under transparent pixels.
WebpBytes AnimatedWebp(const std::vector<std::vector<uint8_t>>& frames, uint32_t width, uint32_t height);

}  // namespace talvik::testing
