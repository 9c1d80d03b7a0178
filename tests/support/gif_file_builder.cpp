/*
 * Builds GIF files in memory with giflib and works out the pixels a decoder should show for the
 * single-picture fixture. File and expectation use the same index and colour formulas, so changing
 * a formula changes both. giflib passes its output to a callback that appends to the byte vector
 * given at opening. The calls must follow the order of the file, from screen to extensions to
 * frames, and the bytes are complete only after the close.
 */
#include "tests/support/gif_file_builder.h"

#include <algorithm>

#include <stdexcept>

#include <gif_lib.h>

namespace talvik::testing {

namespace {

constexpr int kColours = 16;
constexpr int kColourResolution = 8;
// The four passes of GIF interlacing. Ten lines are stored in the order 0, 8, 4, 2, 6, 1, 3, 5, 7,
// 9.
constexpr uint32_t kPassStart[] = {0, 4, 2, 1};
constexpr uint32_t kPassStep[] = {8, 8, 4, 2};

// giflib takes a returned count other than the one it asked for as a failed write, so the full
// count is reported.
int WriteToBytes(GifFileType* gif, const GifByteType* data, int count) {
  auto* bytes = static_cast<GifBytes*>(gif->UserData);
  bytes->insert(bytes->end(), data, data + count);
  return count;
}

void Check(int result, const char* what) {
  if (result != GIF_OK) throw std::runtime_error(std::string("giflib could not write the fixture: ") + what);
}

// The frame's lines in the order the file stores them.
std::vector<uint32_t> LineOrder(uint32_t height, bool interlaced) {
  std::vector<uint32_t> order;
  if (!interlaced) {
    for (uint32_t y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  for (size_t pass = 0; pass < 4; ++pass)
    for (uint32_t y = kPassStart[pass]; y < height; y += kPassStep[pass]) order.push_back(y);
  return order;
}

}  // namespace

std::array<uint8_t, 3> GifFixture::Colour(uint8_t index) {
  // Indices up to 15 stay within a byte: 15 gives 240, 60, 108. At 16 the red would wrap to 0, the
  // same as for index 0.
  return {static_cast<uint8_t>(index * 16), static_cast<uint8_t>(255 - index * 13), static_cast<uint8_t>(index * 7 + 3)};
}

// Neighbours differ along both axes, so shifted or swapped lines show up. Pixel (2, 3) gives 21 %
// 16 = 5.
uint8_t GifFixture::IndexAt(uint32_t x, uint32_t y) { return static_cast<uint8_t>((x * 3 + y * 5) % kColours); }

GifBytes GifFixture::Bytes() const {
  GifBytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToBytes, &error);
  if (gif == nullptr) throw std::runtime_error("giflib could not start the fixture");
  // giflib makes a colour map only for a power of two, so kColours must remain one.
  ColorMapObject* map = GifMakeMapObject(kColours, nullptr);
  for (int i = 0; i < kColours; ++i) {
    const auto colour = Colour(static_cast<uint8_t>(i));
    map->Colors[i] = GifColorType{colour[0], colour[1], colour[2]};
  }
  // The version goes out with the screen description, so it has to be chosen before that call.
  EGifSetGifVersion(gif, true);
  const bool global = !localTable;
  Check(EGifPutScreenDesc(gif, static_cast<int>(screenWidth), static_cast<int>(screenHeight), kColourResolution, 0,
                          global ? map : nullptr),
        "screen");
  if (!comment.empty()) Check(EGifPutComment(gif, comment.c_str()), "comment");
  // A negative index writes no control block. The block applies to the picture that follows it, so
  // a second frame gets no transparency from it.
  if (transparentIndex >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparentIndex};
    GifByteType extension[4];
    const size_t size = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension), "control");
  }
  for (int frame = 0; frame < (secondFrame ? 2 : 1); ++frame) {
    Check(EGifPutImageDesc(gif, static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                           static_cast<int>(height), interlaced, localTable ? map : nullptr),
          "image");
    std::vector<GifPixelType> line(width);
    for (uint32_t y : LineOrder(height, interlaced)) {
      // The second frame is filled with index 1, so it can be told from the pattern of the first.
      for (uint32_t x = 0; x < width; ++x) line[x] = frame == 0 ? IndexAt(x, y) : 1;
      Check(EGifPutLine(gif, line.data(), static_cast<int>(width)), "line");
    }
  }
  // giflib works with its own copies of the map, so this one is freed here.
  GifFreeMapObject(map);
  Check(EGifCloseFile(gif, &error), "close");
  return bytes;
}

// Describes the first frame on a screen that starts out fully transparent. Parts of the frame
// beyond the screen are cut off, and pixels of the transparent index stay 0, 0, 0, 0.
std::vector<uint8_t> GifFixture::ExpectedRgba() const {
  std::vector<uint8_t> rgba(size_t{screenWidth} * screenHeight * 4, 0);
  for (uint32_t y = top; y < std::min(screenHeight, top + height); ++y)
    for (uint32_t x = left; x < std::min(screenWidth, left + width); ++x) {
      const uint8_t index = IndexAt(x - left, y - top);
      if (index == transparentIndex) continue;
      const auto colour = Colour(index);
      uint8_t* pixel = rgba.data() + (size_t{y} * screenWidth + x) * 4;
      std::copy(colour.begin(), colour.end(), pixel);
      pixel[3] = 255;
    }
  return rgba;
}

GifBytes AnimatedGif(uint32_t width, uint32_t height, const std::vector<GifFrameFixture>& frames, int repeats) {
  GifBytes bytes;
  int error = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToBytes, &error);
  if (gif == nullptr) throw std::runtime_error("giflib could not start the fixture");
  ColorMapObject* map = GifMakeMapObject(kColours, nullptr);
  for (int i = 0; i < kColours; ++i) {
    const auto colour = GifFixture::Colour(static_cast<uint8_t>(i));
    map->Colors[i] = GifColorType{colour[0], colour[1], colour[2]};
  }
  EGifSetGifVersion(gif, true);
  Check(EGifPutScreenDesc(gif, static_cast<int>(width), static_cast<int>(height), kColourResolution, 0, map), "screen");
  if (repeats >= 0) {
    // The repeat count is stored low byte first: 300 becomes 44, 1. A negative count leaves the
    // whole loop extension out.
    const GifByteType loop[] = {1, static_cast<GifByteType>(repeats & 0xFF), static_cast<GifByteType>(repeats >> 8)};
    Check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "application");
    Check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"), "application");
    Check(EGifPutExtensionBlock(gif, 3, loop), "loop");
    Check(EGifPutExtensionTrailer(gif), "application");
  }
  for (const GifFrameFixture& frame : frames) {
    // Each frame has its own control block, written just before its picture.
    GraphicsControlBlock control{frame.disposal, false, frame.delay, frame.transparentIndex};
    GifByteType extension[4];
    const size_t size = EGifGCBToExtension(&control, extension);
    Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension), "control");
    Check(EGifPutImageDesc(gif, static_cast<int>(frame.left), static_cast<int>(frame.top), static_cast<int>(frame.width),
                           static_cast<int>(frame.height), false, nullptr),
          "image");
    std::vector<GifPixelType> line(frame.width, frame.index);
    // The half is rounded down, so a frame 5 wide gets 2 pixels of the left index and 3 of the
    // other.
    if (frame.leftHalfIndex >= 0) std::fill(line.begin(), line.begin() + frame.width / 2, frame.leftHalfIndex);
    for (uint32_t y = 0; y < frame.height; ++y) Check(EGifPutLine(gif, line.data(), static_cast<int>(frame.width)), "line");
  }
  GifFreeMapObject(map);
  Check(EGifCloseFile(gif, &error), "close");
  return bytes;
}

}  // namespace talvik::testing
