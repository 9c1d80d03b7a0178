// How a thumbnail is framed besides its size: a box of the source cut out
// first (--crop), a picture that covers its box and is cut to it (--fit
// cover), or one fitted inside its box and padded to it (--fit contain),
// placed by a gravity. Boxes are in upright pixels (after the EXIF turn);
// the road turns them into the stored rows' pixels (StoredBox).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace talvik {

// A rectangle of pixels: columns x .. x + width - 1, rows y .. y + height - 1.
struct PixelBox {
  uint64_t x = 0;
  uint64_t y = 0;
  uint64_t width = 0;
  uint64_t height = 0;

  bool operator==(const PixelBox&) const = default;
};

// Where a picture goes in a box (or a box in a picture): the compass
// points, or, for a cover crop only, where the content says (SmartCrop).
enum class Gravity { Centre, North, South, East, West, NorthEast, NorthWest, SouthEast, SouthWest, Entropy, Attention };

// How a result meets the box of its geometry besides the geometry's own
// size: as the geometry says, cut to the box, or padded to it.
enum class BoxFit { None, Cover, Contain };

// The gravity of a name: centre (or center), north, ..., southwest,
// entropy, attention; none for another text.
std::optional<Gravity> GravityNamed(const std::string& name);
// The names, in the help's order.
std::vector<std::string> GravityNames();

bool IsSmartGravity(Gravity gravity);

// The offset of a piece `inner` long along a side `outer` long (inner <=
// outer) by the gravity: 0 at the north or west, outer - inner at the south
// or east, (outer - inner) / 2 rounded down in the middle. `vertical` says
// which side. Smart gravities give the middle.
uint64_t GravityOffset(Gravity gravity, uint64_t outer, uint64_t inner, bool vertical);

// Parses "WxH+X+Y" (X and Y may be left out, for +0+0). Raises
// std::invalid_argument with a one-line reason.
PixelBox ParseCropBox(const std::string& text);

// "WxH+X+Y".
std::string CropBoxText(const PixelBox& box);

// The box clipped to a picture of width x height. Raises ImageException
// "Crop box WxH+X+Y lies outside the picture (W x H)" when nothing of it is
// left, as a picture that cannot give the box (an empty one too).
PixelBox ClipCropBox(const PixelBox& box, uint64_t width, uint64_t height);

// The window of the shape of boxWidth x boxHeight, as large as it can be,
// within `region`, placed by the gravity: what covering the box and cutting
// to it keeps of the region. Both sides at least 1.
PixelBox CoverWindow(const PixelBox& region, uint64_t boxWidth, uint64_t boxHeight, Gravity gravity);

// The box of the stored pixels that holds the upright box of a picture
// stored storedWidth x storedHeight and turned by the orientation (1 to 8).
PixelBox StoredBox(int orientation, uint64_t storedWidth, uint64_t storedHeight, const PixelBox& upright);

// The box scaled from a picture of fromWidth x fromHeight to one of toWidth
// x toHeight, its edges rounded to the nearest pixel, at least 1 a side and
// within the picture.
PixelBox ScaledBox(const PixelBox& box, uint64_t fromWidth, uint64_t fromHeight, uint64_t toWidth, uint64_t toHeight);

}  // namespace talvik
