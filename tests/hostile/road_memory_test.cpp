// A run shares memory among its jobs by what each file's road is estimated
// to take before it starts: the estimate covers what the road allocates, by
// a small factor at most, for sources streamed and decoded whole, results
// larger and smaller than their sources, on both roads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "road/resize_file.h"
#include "tests/hostile/allocation_watch.h"
#include "tests/support/image_files.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

constexpr uint8_t kRgb = 2;
constexpr uint8_t kRgba = 6;
// Flat art wider than the look-ahead of the filter chosen by content holds:
// 2,000 x 1,500 RGB pixels are 9 MB.
constexpr uint32_t kFlatWidth = 2000;
constexpr uint32_t kFlatHeight = 1500;
// How far the estimate may lie above what the road takes, and the slack
// beside it for the allocations of small images (decoder state, tables).
constexpr uint64_t kMostOverestimate = 8;
constexpr uint64_t kSmallRoadBytes = uint64_t{8} << 20;

struct EstimateCase {
  const char* name;
  const char* geometry;  // empty: the window's road at width x height
  const char* width;
  const char* height;
  FileType outputType;
  bool filterByContent = false;
};

void PrintTo(const EstimateCase& c, std::ostream* os) { *os << c.name; }

class MemoryEstimate : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(MemoryEstimate, EstimateCoversWhatTheRoadAllocates) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  const EstimateCase& c = GetParam();
  TempFolder folder;
  WriteImageFile(folder.Path() / "photo.png", FileType::Png, 600, 400, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "photo.bmp", FileType::Bmp, 600, 400, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "dot.png", FileType::Png, 1, 1, PixelFormat::pf32bit);
  const auto write = [&](const char* name, const Bytes& bytes) { folder.Write(name, {bytes.begin(), bytes.end()}); };
  const std::vector<Bytes> sliverRows(50, Bytes(8, 0x40));
  write("sliver.png", PngFile(Ihdr(1, 50, 16, kRgba), {Chunk("IDAT", Zlib(FilteredRows(sliverRows)))}));
  write("interlaced.png", InterlacedGray(300, 200));
  std::vector<Bytes> flatRows(kFlatHeight, Bytes(size_t{kFlatWidth} * 3, 0xC0));
  for (uint32_t y = 0; y < kFlatHeight; y += 20) std::fill(flatRows[y].begin(), flatRows[y].end(), 0x20);
  write("flat.png", PngFile(Ihdr(kFlatWidth, kFlatHeight, 8, kRgb), {Chunk("IDAT", Zlib(FilteredRows(flatRows)))}));

  ResizeRequest request = RequestFor(folder.Path() / c.name, c.outputType, DepthChoice::Auto, c.width, c.height);
  if (*c.geometry != 0) {
    request.geometry = ParseGeometry(c.geometry);
    request.filter = ResampleFilter::Lanczos3;
    request.filterByContent = c.filterByContent;
  }
  uint64_t estimate = 0;
  EncodedResult result;
  const AllocationPeak peak = WatchAllocations(
      [&] { ResizeToMemory(request, result, [&](const FilePlan& plan) { estimate = plan.memoryBytes; }); });
  ASSERT_GT(result.bytes.Size(), 0) << "the road made a result";
  EXPECT_GE(estimate, peak.totalRise);
  EXPECT_LE(estimate, kMostOverestimate * peak.totalRise + kSmallRoadBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, MemoryEstimate,
    ::testing::Values(EstimateCase{"photo.png", "200x200", "0", "0", FileType::Png},
                      EstimateCase{"dot.png", "1500x1500!", "0", "0", FileType::Bmp},
                      EstimateCase{"photo.bmp", "300", "0", "0", FileType::Png},
                      EstimateCase{"photo.png", "500", "0", "0", FileType::Jpeg},
                      EstimateCase{"sliver.png", "100x100^", "0", "0", FileType::Png},
                      EstimateCase{"interlaced.png", "100", "0", "0", FileType::Bmp},
                      EstimateCase{"photo.png", "500", "0", "0", FileType::Png, true},
                      EstimateCase{"flat.png", "50%", "0", "0", FileType::Png, true},
                      EstimateCase{"photo.png", "", "1800", "1200", FileType::Bmp},
                      EstimateCase{"photo.bmp", "", "0", "0", FileType::Png}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace talvik::testing
