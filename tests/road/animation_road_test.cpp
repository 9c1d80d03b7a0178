// Animations through the thumbnail road: every frame resized and framed,
// with its time and the loop count, read back by the library's animation
// decoder and by webpmux; the first frame, with a warning, for a still
// result.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "road/resize_file.h"
#include "tests/support/gif_file_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/webp_file_builder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWebpmux = "/usr/bin/webpmux";

// Three frames of one colour each (indices 2, 9, 14), 50, 70 and 90 ms,
// played five times.
GifBytes ThreeFrames() {
  return AnimatedGif(40, 20,
                     {{.width = 40, .height = 20, .index = 2, .delay = 5},
                      {.width = 40, .height = 20, .index = 9, .delay = 7},
                      {.width = 40, .height = 20, .index = 14, .delay = 9}},
                     4);
}

ResizeRequest AnimationRequest(const fs::path& source, const char* to) {
  ResizeRequest request = RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "0");
  request.outputFormat = FormatNamed(to);
  request.geometry = GeometryOfBox(10, 10, Fit::Cover);
  request.boxFit = BoxFit::Cover;
  request.filter = ResampleFilter::Lanczos3;
  request.thumbnail.lossless = true;
  return request;
}

// The result of ThreeFrames at 10 x 10, read back by the format's reader:
// its frames, times and loop count, and each frame's colour within
// `tolerance`.
void ExpectThreeFrames(EncodedResult& result, const char* format, int tolerance) {
  result.bytes.SetPosition(0);
  const std::unique_ptr<FrameSource> frames = FormatNamed(format)->openFrames(result.bytes);
  ASSERT_EQ(frames->FrameCount(), 3u);
  EXPECT_EQ(frames->Width(), 10u);
  EXPECT_EQ(frames->Height(), 10u);
  EXPECT_EQ(frames->LoopCount(), 5u);
  const uint8_t indices[] = {2, 9, 14};
  for (uint32_t i = 0; i < 3; ++i) {
    uint32_t duration = 0;
    const uint8_t* canvas = frames->NextFrame(duration);
    EXPECT_EQ(duration, 50 + 20 * i);
    const auto colour = GifFixture::Colour(indices[i]);
    for (uint32_t c = 0; c < 3; ++c) EXPECT_NEAR(canvas[(5 * 10 + 5) * 4 + c], colour[c], tolerance) << "frame " << i;
  }
}

#ifndef _WIN32
// What a host tool prints (the Windows build, under wine, cannot start one).
std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  pclose(pipe);
  return output;
}
#endif

TEST(AnimationRoad, GifBecomesAnimatedWebpFrameByFrame) {
  TempFolder folder;
  const GifBytes gif = ThreeFrames();
  const fs::path source = folder.Write("anim.gif", std::string(gif.begin(), gif.end()));
  EncodedResult result;
  ResizeToMemory(AnimationRequest(source, "WebP"), result);
  EXPECT_TRUE(result.warnings.empty());
  EXPECT_EQ(result.extension, "webp");

  ExpectThreeFrames(result, "WebP", 1);

#ifdef _WIN32
  GTEST_SKIP() << "webpmux is a host tool, which the Windows build cannot start";
#else
  if (!fs::exists(kWebpmux)) GTEST_SKIP() << "no " << kWebpmux;
  const fs::path written = folder.Write("anim.webp", std::string(reinterpret_cast<const char*>(result.bytes.Memory()),
                                                                 static_cast<size_t>(result.bytes.Size())));
  const std::string info = CommandOutput(std::string(kWebpmux) + " -info '" + written.string() + "'");
  EXPECT_NE(info.find("Canvas size: 10 x 10"), std::string::npos) << info;
  EXPECT_NE(info.find("Loop Count : 5"), std::string::npos) << info;
  EXPECT_NE(info.find("Number of frames: 3"), std::string::npos) << info;
  for (const char* duration : {" 50 ", " 70 ", " 90 "}) EXPECT_NE(info.find(duration), std::string::npos) << info;
#endif
}

// GIF to GIF: every frame with its own palette, its delay and the loop
// count, read back by giflib and by gifsicle.
TEST(AnimationRoad, GifBecomesAnimatedGif) {
  if (FormatNamed("GIF")->createFrameEncoder == nullptr) GTEST_SKIP() << "this build writes no GIF files";
  TempFolder folder;
  const GifBytes gif = ThreeFrames();
  const fs::path source = folder.Write("anim.gif", std::string(gif.begin(), gif.end()));
  EncodedResult result;
  ResizeToMemory(AnimationRequest(source, "GIF"), result);
  ExpectThreeFrames(result, "GIF", 0);
#ifdef _WIN32
  GTEST_SKIP() << "gifsicle is a host tool, which the Windows build cannot start";
#else
  if (!fs::exists("/usr/bin/gifsicle")) GTEST_SKIP() << "no gifsicle";
  const fs::path written = folder.Write("small.gif", std::string(reinterpret_cast<const char*>(result.bytes.Memory()),
                                                                 static_cast<size_t>(result.bytes.Size())));
  const std::string info = CommandOutput("/usr/bin/gifsicle --info '" + written.string() + "'");
  EXPECT_NE(info.find("3 images"), std::string::npos) << info;
  EXPECT_NE(info.find("loop count 4"), std::string::npos) << info;
  for (const char* delay : {"delay 0.05s", "delay 0.07s", "delay 0.09s"})
    EXPECT_NE(info.find(delay), std::string::npos) << info;
#endif
}

// Into PNG the first frame is taken, and a warning says so unless
// --first-frame asked for it; --first-frame makes a WebP still too.
TEST(AnimationRoad, StillResultsTakeTheFirstFrame) {
  TempFolder folder;
  const GifBytes gif = ThreeFrames();
  const fs::path source = folder.Write("anim.gif", std::string(gif.begin(), gif.end()));
  EncodedResult result;
  ResizeToMemory(AnimationRequest(source, "PNG"), result);
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0],
            "Only the first of the animation's 3 frames is kept: PNG holds one picture (--first-frame says so "
            "without this warning)");
  ResizeRequest first = AnimationRequest(source, "PNG");
  first.firstFrame = true;
  ResizeToMemory(first, result);
  EXPECT_TRUE(result.warnings.empty());
  first.outputFormat = FormatNamed("WebP");
  ResizeToMemory(first, result);
  result.bytes.SetPosition(0);
  EXPECT_EQ(FormatNamed("WebP")->openFrames(result.bytes)->FrameCount(), 1u);
}

// Many frames of a dot on a large screen, from a few bytes, would cost what
// a picture of all their pixels does: kept as an animation they are refused
// as more than the file could fill, while the first frame streams.
TEST(AnimationRoad, RefusesMoreFramesThanTheFileCouldFill) {
  TempFolder folder;
  const GifBytes gif = AnimatedGif(4000, 4000, std::vector<GifFrameFixture>(40), 0);
  const fs::path source = folder.Write("dots.gif", std::string(gif.begin(), gif.end()));
  EncodedResult result;
  try {
    ResizeToMemory(AnimationRequest(source, "WebP"), result);
    FAIL() << "40 frames of 4000 x 4000 from " << gif.size() << " bytes were made";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Image too large for its file (4000 x 160000 from ", 0), 0u) << e.what();
  }
  ResizeToMemory(AnimationRequest(source, "PNG"), result);
  EXPECT_EQ(result.warnings.size(), 1u);
}

// An animated WebP padded into its box keeps its frames and their times.
TEST(AnimationRoad, WebpAnimationPaddedKeepsItsFrames) {
  TempFolder folder;
  std::vector<std::vector<uint8_t>> frames;
  for (uint8_t level : {30, 200}) frames.emplace_back(size_t{30} * 10 * 4, level);
  for (auto& frame : frames)
    for (size_t i = 3; i < frame.size(); i += 4) frame[i] = 255;
  const WebpBytes webp = AnimatedWebp(frames, 30, 10);
  const fs::path source = folder.Write("anim.webp", std::string(webp.begin(), webp.end()));
  ResizeRequest request = AnimationRequest(source, "WebP");
  request.geometry = GeometryOfBox(12, 12, Fit::Contain);
  request.boxFit = BoxFit::Contain;
  request.background = Colour8{255, 0, 0, 255};
  EncodedResult result;
  ResizeToMemory(request, result);
  result.bytes.SetPosition(0);
  const std::unique_ptr<FrameSource> back = FormatNamed("WebP")->openFrames(result.bytes);
  ASSERT_EQ(back->FrameCount(), 2u);
  for (const uint8_t level : {30, 200}) {
    uint32_t duration = 0;
    const uint8_t* canvas = back->NextFrame(duration);
    EXPECT_GT(duration, 0u);
    // 12 x 4 at the middle (rows 4 to 7); red above and below.
    EXPECT_EQ(canvas[0], 255);
    EXPECT_EQ(canvas[1], 0);
    EXPECT_EQ(canvas[(5 * 12 + 6) * 4], level);
  }
}

}  // namespace
}  // namespace talvik::testing
