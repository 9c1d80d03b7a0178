// Tiny files that declare vast pictures (a dot on a vast GIF screen or WebP
// canvas, tiles that all share one tile's bytes, a flat lossless WebP, a
// 1-bit TIFF deflated at zlib's best) cost what they are, not what they
// claim: a road that would hold the picture whole refuses it before
// allocating, naming the reason, and a road that streams it makes its
// thumbnail in a few mebibytes. The memory estimate covers what each road
// takes.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "road/resize_file.h"
#include "road/resize_file.h"
#include "tests/hostile/allocation_watch.h"
#include "tests/support/gif_file_builder.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

// What a refusal may allocate: the file, the decoder's tables, its message.
constexpr uint64_t kRefusalBytes = uint64_t{8} << 20;
// What a streamed thumbnail of these files may take.
constexpr uint64_t kStreamedBytes = uint64_t{64} << 20;
// How far the estimate may lie above what the road takes, and the slack
// beside it for small pictures (decoder state, tables).
constexpr uint64_t kMostOverestimate = 8;
constexpr uint64_t kSmallRoadBytes = uint64_t{8} << 20;

enum class Road { Window, Thumbnail };

struct CostCase {
  const char* name;
  Bytes (*make)();
  Road road;
  const char* refusal;  // the start of the message; null: the road makes the result
};

void PrintTo(const CostCase& c, std::ostream* os) { *os << c.name; }

// Just past the 4096 x 4096 pixels any file may hold.
constexpr uint32_t kPastFree = 4200;

Bytes GifDot() { return GifDotOnScreen(kPastFree, kPastFree); }
Bytes SharedTiles() { return TiffSharedTiles(4608, 4608, 256); }
// 1.09 G pixels: less than 8,256 a byte, more than 1,032, past the raster
// limit at a byte a pixel.
Bytes FlatOneBit() { return TiffFlatDeflate(33000, 33000, 2000); }
Bytes FlatOneBitSmall() { return TiffFlatDeflate(3000, 3000, 1000); }
Bytes Lossless() { return WebpFlatLossless(kPastFree, kPastFree); }
Bytes LosslessSmall() { return WebpFlatLossless(2000, 1500); }
Bytes CanvasDot() { return WebpDotOnCanvas(kPastFree, kPastFree); }
Bytes CanvasDotSmall() { return WebpDotOnCanvas(2000, 1500); }
Bytes InterlacedGif() {
  GifFixture gif;
  gif.screenWidth = gif.width = 2000;
  gif.screenHeight = gif.height = 1500;
  gif.interlaced = true;
  return gif.Bytes();
}

class DeclaredCost : public ::testing::TestWithParam<CostCase> {};

TEST_P(DeclaredCost, IsWhatTheFileHoldsNotWhatItClaims) {
  const CostCase& c = GetParam();
  TempFolder folder;
  const Bytes bytes = c.make();
  const std::filesystem::path path = folder.Write("hostile.bin", std::string(bytes.begin(), bytes.end()));
  ResizeRequest request = RequestFor(path, FileType::Png, DepthChoice::Auto, "0", "0");
  request.recogniseByContent = true;
  if (c.road == Road::Thumbnail) {
    request.geometry = ParseGeometry("100");
    request.filter = ResampleFilter::Lanczos3;
  }
  uint64_t estimate = 0;
  EncodedResult result;
  std::string message;
  const AllocationPeak peak = WatchAllocations([&] {
    try {
      ResizeToMemory(request, result, [&](const FilePlan& plan) { estimate = plan.memoryBytes; });
    } catch (const std::exception& failure) {
      message = failure.what();
    }
  });
  if (c.refusal != nullptr) {
    EXPECT_EQ(message.rfind(c.refusal, 0), 0u) << message;
  } else {
    EXPECT_EQ(message, "");
    EXPECT_GT(result.bytes.Size(), 0);
  }
  if (!AllocationWatchAvailable()) return;
  EXPECT_LE(peak.totalRise, c.refusal != nullptr ? kRefusalBytes : kStreamedBytes);
  if (c.refusal == nullptr) {
    EXPECT_GE(estimate, peak.totalRise);
    EXPECT_LE(estimate, kMostOverestimate * peak.totalRise + kSmallRoadBytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeclaredCost,
    ::testing::Values(
        CostCase{"GifDotWindow", GifDot, Road::Window, "Image too large for its file (4200 x 4200 from "},
        CostCase{"GifDotStreamed", GifDot, Road::Thumbnail, nullptr},
        CostCase{"SharedTilesWindow", SharedTiles, Road::Window, "Image too large for its file (4608 x 4608 from "},
        CostCase{"SharedTilesStreamed", SharedTiles, Road::Thumbnail, nullptr},
        CostCase{"FlatOneBitStreamed", FlatOneBit, Road::Thumbnail, "Image too large (33000 x 33000)"},
        CostCase{"FlatOneBitSmallStreamed", FlatOneBitSmall, Road::Thumbnail, nullptr},
        CostCase{"LosslessWindow", Lossless, Road::Window, "Image too large for its file (4200 x 4200 from 36 bytes)"},
        CostCase{"LosslessStreamed", Lossless, Road::Thumbnail, "Image too large for its file (4200 x 4200 from "},
        CostCase{"LosslessSmallWindow", LosslessSmall, Road::Window, nullptr},
        CostCase{"LosslessSmallStreamed", LosslessSmall, Road::Thumbnail, nullptr},
        CostCase{"CanvasDotWindow", CanvasDot, Road::Window, "Image too large for its file (4200 x 4200 from "},
        CostCase{"CanvasDotStreamed", CanvasDot, Road::Thumbnail, "Image too large for its file (4200 x 4200 from "},
        CostCase{"CanvasDotSmallStreamed", CanvasDotSmall, Road::Thumbnail, nullptr},
        CostCase{"InterlacedGifStreamed", InterlacedGif, Road::Thumbnail, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvik::testing
