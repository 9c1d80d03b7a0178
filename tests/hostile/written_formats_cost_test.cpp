// JPEG XL files are decoded whole by libjxl, and GIF and JPEG XL results
// are encoded whole: the memory estimate covers what the decoder and the
// encoders hold, in the window's road and as thumbnails, within a bound of
// what they really allocate.
#include <gtest/gtest.h>

#include <string>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "road/resize_file.h"
#include "tests/hostile/allocation_watch.h"
#include "tests/support/encoded_rows.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The upper bound keeps the estimate useful: one that merely names a huge figure would pass the
// lower check but fail this one.
constexpr uint64_t kMostOverestimate = 8;
constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 480;

// A photograph-like picture through a format's encoder.
Bytes Encoded(const FormatDescription& format, uint32_t channels, uint32_t sampleBytes, bool lossless) {
  const RowLayout layout{kWidth, kHeight, channels, sampleBytes};
  EncodeSettings settings;
  settings.lossless = lossless;
  Bytes rows(layout.RowBytes() * kHeight);
  for (size_t i = 0; i < rows.size(); ++i) {
    // x counts bytes along the row, not pixels, so neighbouring channels differ too. The byte at x
    // = 5, y = 2 is 35 + 6 + 10 = 51.
    const size_t x = i % layout.RowBytes(), y = i / layout.RowBytes();
    rows[i] = static_cast<uint8_t>((x * 7 + y * 3 + (x * y) % 13) % 256);
  }
  return EncodeRows(format, settings, layout, rows);
}

// Runs one resize under the allocation watch and compares the plan's memory figure with the rise
// measured. A rise of 10 MiB accepts estimates from 10 to 80 MiB.
void ExpectEstimateCovers(const fs::path& source, const FormatDescription& result, bool thumbnail,
                          bool lossless = false) {
  // PNG is named here even when the source is a .jxl file, so the request also asks for
  // recognition by content.
  ResizeRequest request = RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "0");
  request.recogniseByContent = true;
  request.outputFormat = &result;
  if (thumbnail) {
    request.geometry = ParseGeometry("50%");
    request.filter = ResampleFilter::Lanczos3;
    request.thumbnail.lossless = lossless;
  }
  uint64_t estimate = 0;
  EncodedResult encoded;
  const AllocationPeak peak = WatchAllocations([&] {
    // The callback is the only place the estimate is taken from; if it never ran, estimate would
    // stay 0 and the lower bound would fail for any rise above zero. The result lives outside the
    // watched lambda, so its bytes are still held when the watch ends.
    ResizeToMemory(request, encoded, [&](const FilePlan& plan) { estimate = plan.memoryBytes; });
  });
  SCOPED_TRACE(std::string(result.name) + (thumbnail ? " thumbnail" : " in the window's road"));
  EXPECT_GT(encoded.bytes.Size(), 0);
  EXPECT_GE(estimate, peak.totalRise);
  EXPECT_LE(estimate, kMostOverestimate * peak.totalRise);
}

TEST(WrittenFormatsCost, TheEstimateCoversAWholeJpegXlDecode) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  const FormatDescription* jxl = FormatNamed("JPEG XL");
  if (jxl == nullptr) GTEST_SKIP() << "this build has no JPEG XL";
  TempFolder folder;
  const struct {
    const char* name;
    uint32_t channels, sampleBytes;
    // The two files differ in raw size as well as in coding: 640 x 480 x 3 = 921,600 bytes of
    // samples against 640 x 480 x 4 x 2 = 2,457,600.
    bool lossless;
  } files[] = {{"lossy.jxl", 3, 1, false}, {"lossless16.jxl", 4, 2, true}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const Bytes file = Encoded(*jxl, f.channels, f.sampleBytes, f.lossless);
    const fs::path path = folder.Write(f.name, std::string(file.begin(), file.end()));
    for (const bool thumbnail : {false, true}) ExpectEstimateCovers(path, *FormatNamed("PNG"), thumbnail);
  }
}

TEST(WrittenFormatsCost, TheEstimateCoversTheWholeEncoders) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  TempFolder folder;
  const Bytes file = Encoded(*FormatNamed("PNG"), 3, 1, false);
  const fs::path path = folder.Write("photo.png", std::string(file.begin(), file.end()));
  for (const char* name : {"GIF", "JPEG XL", "TIFF"}) {
    const FormatDescription* format = FormatNamed(name);
    // A format that this build lacks or cannot write is passed over, so the others are still
    // checked.
    if (format == nullptr || !format->CanWrite()) continue;
    ExpectEstimateCovers(path, *format, true);
    if (format->takes.lossless) ExpectEstimateCovers(path, *format, true, true);
  }
}

}  // namespace
}  // namespace talvik::testing
