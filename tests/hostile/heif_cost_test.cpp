// HEIF and AVIF images are decoded whole by the library, deep ones into
// 16-bit samples: the memory estimate covers the decoder's planes and the
// image, in the window's road and as a thumbnail.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "codecs/heif/heif_library.h"
#include "road/resize_file.h"
#include "road/resize_file.h"
#include "tests/hostile/allocation_watch.h"
#include "tests/support/heif_file_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

// Bounds the estimate as a multiple of the measured peak, with no fixed allowance beside it: a
// peak of 5 MiB admits estimates from 5 to 40 MiB.
constexpr uint64_t kMostOverestimate = 8;

TEST(HeifCost, TheEstimateCoversAWholeDecode) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  // The library is started before it is asked for an encoder. The test encodes its own input, so a
  // build that can only decode has nothing to run on.
  if (!StartHeifLibrary() || heif_have_encoder_for_format(heif_compression_HEVC) == 0)
    GTEST_SKIP() << "this build's libheif has no HEVC encoder to make the test file with";
  TempFolder folder;
  // Only the first element names std::pair; the list's element type is deduced from it.
  for (const auto& [deep, alpha] : {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
    SCOPED_TRACE(std::string(deep ? "10 bits" : "8 bits") + (alpha ? " with alpha" : ""));
    const HeifBytes file = MakeHeifFile({.width = 640, .height = 480, .alpha = alpha, .bits = deep ? 10 : 8});
    const std::filesystem::path path = folder.Write("picture.heic", std::string(file.begin(), file.end()));
    for (const bool thumbnail : {false, true}) {
      ResizeRequest request = RequestFor(path, FileType::Png, DepthChoice::Auto, "0", "0");
      request.recogniseByContent = true;
      if (thumbnail) {
        request.geometry = ParseGeometry("100");
        request.filter = ResampleFilter::Lanczos3;
      }
      // Stays zero if the plan callback never runs, and the lower bound below then fails for any
      // measured allocation.
      uint64_t estimate = 0;
      EncodedResult result;
      const AllocationPeak peak = WatchAllocations([&] {
        ResizeToMemory(request, result, [&](const FilePlan& plan) { estimate = plan.memoryBytes; });
      });
      EXPECT_GT(result.bytes.Size(), 0);
      EXPECT_GE(estimate, peak.totalRise) << (thumbnail ? "thumbnail" : "window's road");
      // Keeps an estimate from passing merely by being huge.
      EXPECT_LE(estimate, kMostOverestimate * peak.totalRise) << (thumbnail ? "thumbnail" : "window's road");
    }
  }
}

}  // namespace
}  // namespace talvik::testing
