// The background of a thumbnail: the colour its padding takes, and what its
// transparent pixels are laid over where its format keeps no alpha.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace talvik {

struct FormatDescription;

// An sRGB colour with straight alpha, 8 bits a channel.
struct Colour8 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 255;

  bool operator==(const Colour8&) const = default;
  bool IsGrey() const { return red == green && green == blue; }
};

// "#rrggbb", "#rrggbbaa" (either letter case), white, black, transparent.
// Raises std::invalid_argument with a one-line reason.
Colour8 ParseColour(const std::string& text);

// What transparent pixels of a result in `format` are laid over where it
// keeps no alpha: the background asked for (itself over white where it is
// not opaque); without one, white for a format that keeps no alpha at all
// (JPEG), and none for the others at 24 bits, whose colours are shown over
// black as the window's road shows them.
std::optional<Colour8> FlattenColourOf(const std::optional<Colour8>& background, const FormatDescription& format);

}  // namespace talvik
