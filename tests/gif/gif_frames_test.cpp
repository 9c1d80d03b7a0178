// Every frame of a GIF animation composed on its screen: drawn over what
// the frame before left, through its transparent index, and disposed of as
// its graphic control says; each frame's time and the loop count as
// viewers play them.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"
#include "tests/support/gif_file_builder.h"

namespace talvik::testing {
namespace {

// Rewinds after the write, because the write leaves the position at the file's end and the reader
// needs the first byte. The stream belongs to the caller, which keeps it alive for as long as it
// asks the returned source for frames.
std::unique_ptr<FrameSource> OpenFrames(const GifBytes& file, MemoryStream& stream) {
  stream.WriteBuffer(file.data(), file.size());
  stream.SetPosition(0);
  return FormatNamed("GIF")->openFrames(stream);
}

std::array<uint8_t, 4> Opaque(uint8_t index) {
  const auto colour = GifFixture::Colour(index);
  return {colour[0], colour[1], colour[2], 255};
}

// The canvas is rows of four-byte pixels with no padding. At width 4, pixel (1, 1) starts at byte
// (4 + 1) * 4 = 20. Widening y first keeps the product from wrapping at 32 bits.
std::array<uint8_t, 4> PixelOf(const uint8_t* canvas, uint32_t width, uint32_t x, uint32_t y) {
  const uint8_t* pixel = canvas + (size_t{y} * width + x) * 4;
  return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(GifFrames, ComposesEachFrameOverWhatTheOneBeforeLeft) {
  constexpr int kLeave = 1;
  constexpr int kClear = 2;
  constexpr int kPutBack = 3;
  // Each frame's disposal shows only in the frame after it. Frame 1 clears its two top-left
  // pixels, so they are empty in frames 2 and 3. Frame 2 draws through transparent index 5 in
  // column 2, leaving colour 1 there, and colour 4 in column 3; being put back, that 4 is colour 1
  // again in frame 3.
  const GifBytes file = AnimatedGif(4, 2,
                                    {
                                        {.width = 4, .height = 2, .index = 1, .delay = 10, .disposal = kLeave},
                                        {.width = 2, .height = 1, .index = 2, .delay = 20, .disposal = kClear},
                                        {.left = 2, .width = 2, .height = 2, .index = 4, .leftHalfIndex = 5,
                                         .transparentIndex = 5, .delay = 30, .disposal = kPutBack},
                                        {.top = 1, .index = 6, .delay = 40},
                                    },
                                    2);
  MemoryStream stream;
  const std::unique_ptr<FrameSource> frames = OpenFrames(file, stream);
  ASSERT_EQ(frames->FrameCount(), 4u);
  EXPECT_EQ(frames->Width(), 4u);
  EXPECT_EQ(frames->Height(), 2u);
  EXPECT_EQ(frames->LoopCount(), 3u);  // two repeats after the first play
  const std::array<uint8_t, 4> none{0, 0, 0, 0};
  // What each frame shows, row by row.
  const std::vector<std::vector<std::array<uint8_t, 4>>> shown = {
      {Opaque(1), Opaque(1), Opaque(1), Opaque(1), Opaque(1), Opaque(1), Opaque(1), Opaque(1)},
      {Opaque(2), Opaque(2), Opaque(1), Opaque(1), Opaque(1), Opaque(1), Opaque(1), Opaque(1)},
      {none, none, Opaque(1), Opaque(4), Opaque(1), Opaque(1), Opaque(1), Opaque(4)},
      {none, none, Opaque(1), Opaque(1), Opaque(6), Opaque(1), Opaque(1), Opaque(1)},
  };
  // Frames must be taken in order, as each is composed on the last. GIF delays count hundredths of
  // a second, so delays of 10 to 40 come out as 100 to 400 milliseconds.
  for (uint32_t i = 0; i < 4; ++i) {
    uint32_t duration = 0;
    const uint8_t* canvas = frames->NextFrame(duration);
    EXPECT_EQ(duration, (i + 1) * 100) << "frame " << i;
    for (uint32_t p = 0; p < 8; ++p) EXPECT_EQ(PixelOf(canvas, 4, p % 4, p / 4), shown[i][p]) << i << " at " << p;
  }
  uint32_t past = 0;
  EXPECT_THROW(frames->NextFrame(past), ImageException);
}

TEST(GifFrames, LoopCountsAsPlayed) {
  // One repeat means two plays, but 65535 stays 65535 instead of growing to 65536, and 0, the GIF
  // mark for endless looping, stays 0.
  for (const auto& [repeats, plays] : {std::pair{-1, 1u}, std::pair{0, 0u}, std::pair{1, 2u}, std::pair{65535, 65535u}}) {
    MemoryStream stream;
    const auto frames = OpenFrames(AnimatedGif(2, 2, {{}, {}}, repeats), stream);
    EXPECT_EQ(frames->LoopCount(), plays) << repeats;
  }
}

}  // namespace
}  // namespace talvik::testing
