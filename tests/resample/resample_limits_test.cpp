// Requests the resampler refuses, and the memory it takes for large ones.
#include <gtest/gtest.h>

#include <string>

#include "imaging/exception.h"
#include "imaging/resample/resample_image.h"
#include "imaging/resample/resample_memory.h"
#include "imaging/resample/row_resampler.h"
#include "test_images.h"

namespace talvik {
namespace {

using testing::MakeLayout;

std::string RefusalOf(const RowLayout& source, uint32_t targetWidth, uint32_t targetHeight) {
  try {
    RowResampler resampler(source, targetWidth, targetHeight, ResampleFilter::Lanczos3);
  } catch (const ImageException& e) {
    return e.Message();
  }
  return "accepted";
}

TEST(ResampleLimits, RefusesEmptySizesAndUnknownLayouts) {
  struct Case {
    RowLayout source;
    uint32_t targetWidth, targetHeight;
    const char* message;
  };
  const Case cases[] = {
      {MakeLayout(0, 10, 3, 1), 5, 5, "Invalid resample size (0 x 10 to 5 x 5)"},
      {MakeLayout(10, 0, 3, 1), 5, 5, "Invalid resample size (10 x 0 to 5 x 5)"},
      {MakeLayout(10, 10, 3, 1), 0, 5, "Invalid resample size (10 x 10 to 0 x 5)"},
      {MakeLayout(10, 10, 3, 1), 5, 0, "Invalid resample size (10 x 10 to 5 x 0)"},
      {MakeLayout(10, 10, 0, 1), 5, 5, "Unsupported row layout (0 channels, 1-byte samples)"},
      {MakeLayout(10, 10, 5, 1), 5, 5, "Unsupported row layout (5 channels, 1-byte samples)"},
      {MakeLayout(10, 10, 3, 0), 5, 5, "Unsupported row layout (3 channels, 0-byte samples)"},
      {MakeLayout(10, 10, 3, 4), 5, 5, "Unsupported row layout (3 channels, 4-byte samples)"},
  };
  for (const Case& c : cases) EXPECT_EQ(RefusalOf(c.source, c.targetWidth, c.targetHeight), c.message);
}

// A target so wide that its filtered rows alone pass the budget is refused
// before anything is allocated.
TEST(ResampleLimits, RefusesHugeTargetWidthsBeforeAllocating) {
  EXPECT_EQ(RefusalOf(MakeLayout(4'000'000'000u, 1, 1, 1), 1'000'000'000u, 1),
            "Resampling 4000000000 x 1 to 1000000000 x 1 needs too much memory");
  EXPECT_EQ(RefusalOf(MakeLayout(3, 3, 4, 2), 4'000'000'000u, 2),
            "Resampling 3 x 3 to 4000000000 x 2 needs too much memory");
  EXPECT_EQ(RefusalOf(MakeLayout(4'000'000'000u, 4'000'000'000u, 4, 2), 4'000'000'000u, 4'000'000'000u),
            "Resampling 4000000000 x 4000000000 to 4000000000 x 4000000000 needs too much memory");
}

// Thumbnails of very large pictures stay small: the window holds filtered
// rows of the target's width only.
TEST(ResampleLimits, LargeSourcesToThumbnailsNeedLittleMemory) {
  EXPECT_LT(ResampleWorkingBytes(MakeLayout(12000, 12000, 3, 1), 800, 800, ResampleFilter::Lanczos3), 8u << 20);
  EXPECT_LT(ResampleWorkingBytes(MakeLayout(1500, 1500, 3, 1), 800, 800, ResampleFilter::Lanczos3), 2u << 20);
  EXPECT_EQ(RefusalOf(MakeLayout(60000, 60000, 4, 2), 800, 800), "accepted");
}

// The rows kept depend on the target's width and the filter, not on how
// strongly the source shrinks: flattening a photo to 10 rows, or a sliver to
// 2, keeps a few dozen target rows, and a source of two million columns is
// filtered a piece at a time.
TEST(ResampleLimits, MemoryDoesNotGrowWithTheReduction) {
  for (uint32_t sourceHeight : {60u, 6000u, 6'000'000u})
    EXPECT_LT(ResampleWorkingBytes(MakeLayout(8000, sourceHeight, 3, 1), 8000, 10, ResampleFilter::Lanczos3), 8u << 20)
        << sourceHeight;
  EXPECT_LT(ResampleWorkingBytes(MakeLayout(1, 5000, 1, 1), 9999, 2, ResampleFilter::Lanczos3), 4u << 20);
  EXPECT_LT(ResampleWorkingBytes(MakeLayout(2'000'000, 50, 3, 1), 800, 1, ResampleFilter::Lanczos3), 64u << 20);
  EXPECT_LT(ResampleWorkingBytes(MakeLayout(2'000'000, 50, 4, 2), 800, 1, ResampleFilter::Lanczos3), 64u << 20);
  EXPECT_LT(ResampleWorkingBytes(MakeLayout(1, 4'000'000'000u, 4, 2), 1, 300'000'000u, ResampleFilter::Lanczos3),
            1u << 20);
}

TEST(ResampleLimits, WholeImageRefusesATargetBeyondTheRasterLimit) {
  const std::vector<uint8_t> pixel = {1, 2, 3, 4};
  try {
    ResampleImage(MakeLayout(1, 1, 4, 1), pixel.data(), 40000, 40000, ResampleFilter::Box);
    FAIL() << "accepted";
  } catch (const ImageException& e) {
    EXPECT_EQ(e.Message(), "Image too large (40000 x 40000)");
  }
}

}  // namespace
}  // namespace talvik
