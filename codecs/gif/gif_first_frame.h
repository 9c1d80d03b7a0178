// The first frame of a GIF file as its records before the pixel data tell
// it: where it lies on the logical screen, its colours and its transparent
// index; and the comments on the way.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codecs/gif/gif_file.h"

namespace talvik {

struct GifFirstFrame {
  // The frame's place on the screen (which may cut it).
  uint32_t left = 0;
  uint32_t top = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  bool interlaced = false;
  // The frame's own colour table, else the global one: red, green, blue
  // and alpha for each of the 256 indices (indices past the table are
  // opaque black; the transparent index is transparent black).
  std::array<std::array<uint8_t, 4>, 256> colours{};
  bool transparent = false;
  // The comment extensions' texts, in UTF-8.
  std::vector<std::string> comments;
  // Its graphic control: how long it shows (in hundredths of a second) and
  // what becomes of it before the next frame (DISPOSE_* of the library).
  uint32_t delay = 0;
  int disposal = DISPOSAL_UNSPECIFIED;
  // The animation's loop count, from a NETSCAPE2.0 block before the frame;
  // none seen: -1.
  int loopCount = -1;
};

// Reads the records up to the first image's pixel data. Raises the
// library's reason for a damaged file, "GIF error: the file has no image"
// for one that ends before an image, and "GIF error: the image has no
// colour table" for a frame without a colour table.
GifFirstFrame ReadGifFirstFrame(GifFile& file);

// The same for the next frame after the pixel data of one before; none at
// the file's end.
std::optional<GifFirstFrame> ReadGifNextFrame(GifFile& file);

}  // namespace talvik
