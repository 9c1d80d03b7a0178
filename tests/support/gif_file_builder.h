// GIF files made by the library's own encoder, for the tests and the fuzz
// targets' seeds, and the pixels a first frame composited on its screen
// should show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace talvik::testing {

using GifBytes = std::vector<uint8_t>;

struct GifFixture {
  uint32_t screenWidth = 12;
  uint32_t screenHeight = 9;
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 12;
  uint32_t height = 9;
  bool interlaced = false;
  // The colours go into the frame's own table instead of the global one.
  bool localTable = false;
  int transparentIndex = -1;
  std::string comment;
  // A second frame after the first, which must not show.
  bool secondFrame = false;

  // The colour of each of the 16 indices.
  static std::array<uint8_t, 3> Colour(uint8_t index);
  // The index the frame holds at (x, y) of the frame.
  static uint8_t IndexAt(uint32_t x, uint32_t y);

  GifBytes Bytes() const;
  // What the screen shows, in RGBA.
  std::vector<uint8_t> ExpectedRgba() const;
};

// A frame of an animation: a box of one colour index (of GifFixture's 16),
// with a transparent index (-1: none) shown through, its delay in
// hundredths of a second and its disposal (the library's DISPOSE_*).
struct GifFrameFixture {
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 1;
  uint32_t height = 1;
  uint8_t index = 0;
  // Where set, the frame's left half is this index instead.
  int leftHalfIndex = -1;
  int transparentIndex = -1;
  int delay = 10;
  int disposal = 0;
};

// An animation on a screen of width x height; `repeats` >= 0 writes a
// NETSCAPE2.0 block with that count, -1 none.
GifBytes AnimatedGif(uint32_t width, uint32_t height, const std::vector<GifFrameFixture>& frames, int repeats);

}  // namespace talvik::testing
