/*
 * Parses colours given as text and works out the opaque colour that transparent pixels are laid
 * over.
 */
#include "road/background.h"

#include <stdexcept>

#include "codecs/format_description.h"

namespace talvik {

namespace {

constexpr uint32_t kByteMax = 255;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint8_t OverWhite(uint8_t channel, uint8_t alpha) {
  // Adding half of 255 rounds to nearest: black at alpha 128 gives (0 + 255 * 127 + 127) / 255 =
  // 127.
  return static_cast<uint8_t>((channel * uint32_t{alpha} + kByteMax * (kByteMax - alpha) + kByteMax / 2) / kByteMax);
}

}  // namespace

Colour8 ParseColour(const std::string& text) {
  if (text == "white") return {255, 255, 255, 255};
  if (text == "black") return {0, 0, 0, 255};
  if (text == "transparent") return {0, 0, 0, 0};
  const std::invalid_argument refused("\"" + text + "\" is not a colour (#rrggbb, #rrggbbaa, white, black, transparent)");
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') throw refused;
  uint8_t channels[4] = {0, 0, 0, 255};
  // Pairs start at 1, 3, 5 and 7, so i / 2 is the channel; the odd length checked above keeps i +
  // 1 in range. "#ff8000" leaves alpha at 255.
  for (size_t i = 1; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) throw refused;
    channels[i / 2] = static_cast<uint8_t>(high * 16 + low);
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

std::optional<Colour8> FlattenColourOf(const std::optional<Colour8>& background, const FormatDescription& format) {
  // A given background wins whatever the format keeps; at alpha 0 it comes out as plain white.
  if (background) {
    const uint8_t a = background->alpha;
    return Colour8{OverWhite(background->red, a), OverWhite(background->green, a), OverWhite(background->blue, a), 255};
  }
  if (!format.keepsAlpha) return Colour8{255, 255, 255, 255};
  return std::nullopt;
}

}  // namespace talvik
