/*
 * Works out which pixels of a picture are kept and where they lie, in whole numbers throughout.
 * Crop text is parsed without knowing the picture, so ClipCropBox must bound the box to the real
 * sides before it is used. CoverWindow trims such a region to a result's proportions and places it
 * through GravityOffset, which also serves padding. StoredBox and ScaledBox translate a box to the
 * stored orientation or to another scale. Nothing is shared between calls except the constant
 * table of names.
 */
#include "road/framing.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "imaging/exception.h"
#include "imaging/orientation.h"

namespace talvik {

namespace {

struct GravityName {
  const char* name;
  Gravity gravity;
};

// Both spellings of centre give the same gravity, and GravityNames lists the names in this order.
constexpr std::array<GravityName, 12> kGravityNames = {{
    {"centre", Gravity::Centre},
    {"center", Gravity::Centre},
    {"north", Gravity::North},
    {"south", Gravity::South},
    {"east", Gravity::East},
    {"west", Gravity::West},
    {"northeast", Gravity::NorthEast},
    {"northwest", Gravity::NorthWest},
    {"southeast", Gravity::SouthEast},
    {"southwest", Gravity::SouthWest},
    {"entropy", Gravity::Entropy},
    {"attention", Gravity::Attention},
}};

constexpr uint64_t kMaxCropSide = uint64_t{1} << 31;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits from `at`, moved past it; false when there is none or it
// is too large.
bool TakeNumber(const std::string& text, size_t& at, uint64_t& value) {
  const size_t start = at;
  value = 0;
  while (at < text.size() && IsDigit(text[at])) {
    value = value * 10 + static_cast<uint64_t>(text[at] - '0');
    // Tested after each digit, so value is at most 2^31 before the next multiplication and cannot
    // overflow 64 bits however long the run is.
    if (value > kMaxCropSide) return false;
    ++at;
  }
  return at > start;
}

enum class Side { Start, Middle, End };

Side SideOf(Gravity gravity, bool vertical) {
  switch (gravity) {
    case Gravity::North: return vertical ? Side::Start : Side::Middle;
    case Gravity::South: return vertical ? Side::End : Side::Middle;
    case Gravity::West: return vertical ? Side::Middle : Side::Start;
    case Gravity::East: return vertical ? Side::Middle : Side::End;
    case Gravity::NorthWest: return Side::Start;
    case Gravity::SouthEast: return Side::End;
    case Gravity::NorthEast: return vertical ? Side::Start : Side::End;
    case Gravity::SouthWest: return vertical ? Side::End : Side::Start;
    // Centre lands here, and so do Entropy and Attention, which name no side of their own.
    default: return Side::Middle;
  }
}

// The stored range of an upright range [start, start + length) along a
// side `side` long, mirrored or not.
uint64_t StartOf(uint64_t start, uint64_t length, uint64_t side, bool mirrored) {
  // Mirroring counts from the far end: a range of 30 from 10 along a side of 100 starts at 100 -
  // 10 - 30 = 60.
  return mirrored ? side - start - length : start;
}

uint64_t RoundedScale(uint64_t value, uint64_t to, uint64_t from) {
  if (from == 0) return 0;
  // Rounds to nearest with halves up: 5 scaled from 2 to 1 is (10 + 2) / 4 = 3. The product is
  // taken in 128 bits because two 64-bit sides could overflow it.
  return static_cast<uint64_t>((static_cast<unsigned __int128>(value) * to * 2 + from) / (uint64_t{2} * from));
}

}  // namespace

std::optional<Gravity> GravityNamed(const std::string& name) {
  for (const GravityName& entry : kGravityNames)
    if (name == entry.name) return entry.gravity;
  return std::nullopt;
}

std::vector<std::string> GravityNames() {
  std::vector<std::string> names;
  for (const GravityName& entry : kGravityNames) names.emplace_back(entry.name);
  return names;
}

bool IsSmartGravity(Gravity gravity) { return gravity == Gravity::Entropy || gravity == Gravity::Attention; }

uint64_t GravityOffset(Gravity gravity, uint64_t outer, uint64_t inner, bool vertical) {
  // Keeps the unsigned subtractions below from wrapping when the inner range is the larger.
  if (inner >= outer) return 0;
  switch (SideOf(gravity, vertical)) {
    case Side::Start: return 0;
    case Side::End: return outer - inner;
    case Side::Middle: break;
  }
  // An odd remainder goes to the far side: 41 within 100 starts at 29 and leaves 30 after it.
  return (outer - inner) / 2;
}

PixelBox ParseCropBox(const std::string& text) {
  const std::string forms = "\"" + text + "\" is not a crop box (WxH+X+Y)";
  PixelBox box;
  size_t at = 0;
  if (!TakeNumber(text, at, box.width) || at >= text.size() || (text[at] != 'x' && text[at] != 'X'))
    throw std::invalid_argument(forms);
  ++at;
  if (!TakeNumber(text, at, box.height)) throw std::invalid_argument(forms);
  // The offsets may be left out, but only together: "10x20+5" is refused, as is anything after the
  // second offset.
  if (at < text.size()) {
    if (text[at] != '+' || !TakeNumber(text, ++at, box.x)) throw std::invalid_argument(forms);
    if (at >= text.size() || text[at] != '+' || !TakeNumber(text, ++at, box.y)) throw std::invalid_argument(forms);
    if (at != text.size()) throw std::invalid_argument(forms);
  }
  if (box.width == 0 || box.height == 0) throw std::invalid_argument("\"" + text + "\" has a zero size");
  return box;
}

std::string CropBoxText(const PixelBox& box) {
  return std::to_string(box.width) + "x" + std::to_string(box.height) + "+" + std::to_string(box.x) + "+" +
         std::to_string(box.y);
}

PixelBox ClipCropBox(const PixelBox& box, uint64_t width, uint64_t height) {
  // A box starting exactly at the far edge holds no pixel and is refused too. Passing this test
  // also keeps the subtractions below above zero, so a box 50 wide at 80 in a width of 100 is cut
  // to 20.
  if (box.x >= width || box.y >= height)
    throw ImageException("Crop box " + CropBoxText(box) + " lies outside the picture (" + std::to_string(width) + " x " +
                    std::to_string(height) + ")");
  PixelBox clipped = box;
  clipped.width = std::min(box.width, width - box.x);
  clipped.height = std::min(box.height, height - box.y);
  return clipped;
}

PixelBox CoverWindow(const PixelBox& region, uint64_t boxWidth, uint64_t boxHeight, Gravity gravity) {
  PixelBox window = region;
  // Cross products compare the two proportions without division. A 400 x 300 region for a 100 x
  // 100 box gives 40000 against 30000, so it is too wide and its width becomes 300; centred, the
  // window starts 50 in. Equal products keep the whole region.
  const auto wide = static_cast<unsigned __int128>(region.width) * boxHeight;
  const auto tall = static_cast<unsigned __int128>(region.height) * boxWidth;
  if (wide > tall) {
    window.width = std::clamp<uint64_t>(RoundedScale(region.height, boxWidth, boxHeight), 1, region.width);
  } else if (tall > wide) {
    window.height = std::clamp<uint64_t>(RoundedScale(region.width, boxHeight, boxWidth), 1, region.height);
  }
  // Added to the region's own corner, so the window stays inside a crop that does not start at
  // zero.
  window.x += GravityOffset(gravity, region.width, window.width, false);
  window.y += GravityOffset(gravity, region.height, window.height, true);
  return window;
}

PixelBox StoredBox(int orientation, uint64_t storedWidth, uint64_t storedHeight, const PixelBox& upright) {
  // Upright pixel (u, v) is stored at: 2 (W-1-u, v), 3 (W-1-u, H-1-v), 4
  // (u, H-1-v), 5 (v, u), 6 (v, H-1-u), 7 (W-1-v, H-1-u), 8 (W-1-v, u).
  const bool swaps = SwapsSides(orientation);
  // For orientation 6 in a stored 100 x 60 picture, an upright 30 x 40 box at (10, 20) becomes 40
  // x 30: x is the upright 20, and y is mirrored to 60 - 10 - 30 = 20.
  PixelBox stored;
  stored.width = swaps ? upright.height : upright.width;
  stored.height = swaps ? upright.width : upright.height;
  const uint64_t alongX = swaps ? upright.y : upright.x;
  const uint64_t alongY = swaps ? upright.x : upright.y;
  const bool mirrorX = orientation == 2 || orientation == 3 || orientation == 7 || orientation == 8;
  const bool mirrorY = orientation == 3 || orientation == 4 || orientation == 6 || orientation == 7;
  stored.x = StartOf(alongX, stored.width, storedWidth, mirrorX);
  stored.y = StartOf(alongY, stored.height, storedHeight, mirrorY);
  return stored;
}

PixelBox ScaledBox(const PixelBox& box, uint64_t fromWidth, uint64_t fromHeight, uint64_t toWidth, uint64_t toHeight) {
  const auto edges = [](uint64_t start, uint64_t length, uint64_t from, uint64_t to, uint64_t& outStart,
                        uint64_t& outLength) {
    // Edges are scaled, not the length: start 3 and length 4 going from 10 to 3 give edges 1 and
    // 2. The limits keep at least one pixel inside the target, which needs a side of at least 1,
    // as to - 1 would wrap at zero.
    uint64_t first = std::min(RoundedScale(start, to, from), to - 1);
    uint64_t end = std::clamp(RoundedScale(start + length, to, from), first + 1, to);
    outStart = first;
    outLength = end - first;
  };
  PixelBox scaled;
  edges(box.x, box.width, fromWidth, toWidth, scaled.x, scaled.width);
  edges(box.y, box.height, fromHeight, toHeight, scaled.y, scaled.height);
  return scaled;
}

}  // namespace talvik
