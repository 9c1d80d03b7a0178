// The streaming decoders hold no whole image and no whole chunk or marker
// list: reading every row of a file allocates far less than its pixels, and
// a JPEG file of many large APP1 markers costs no more than one of them. The
// thumbnail road holds its result whole at most where a turn needs it.
#include <gtest/gtest.h>

#include <ostream>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/png/png_row_decoder.h"
#include "codecs/png/png_writer.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "tests/hostile/allocation_watch.h"
#include "tests/hostile/hostile_files.h"
#include "tests/support/image_files.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

constexpr int kSide = 1024;  // 3 MiB of RGB pixels
// The libraries' state, a few rows and the stream blocks.
constexpr uint64_t kWorkingBound = 1u << 20;
constexpr size_t kApp1Markers = 100;  // 6.4 MB of marker data
// The road's besides: the decoder's and the deflater's state, the
// resampler's window of rows, the file's read buffer.
constexpr uint64_t kRoadWorkingBound = 3u << 19;

void Paint(RasterImage& image) {
  image.SetDescription(WithSize(Desc24BGR, kSide, kSide));
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const auto level = [](int v) { return static_cast<uint16_t>(v * 64); };
      image.SetColor(x, y, MakeColor(level(x), level(y), level(x ^ y)));
    }
}

Bytes Encoded(ImageWriter& writer, RasterImage& image) {
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  return stream.Bytes();
}

Bytes PngFile() {
  RasterImage image;
  Paint(image);
  RasterPngWriter writer;
  writer.Initialize(image);
  return Encoded(writer, image);
}

Bytes JpegFile() {
  RasterImage image;
  Paint(image);
  JpegWriter writer;
  return Encoded(writer, image);
}

// A JPEG seed with many maximal APP1 markers of EXIF data after its start.
Bytes JpegWithManyApp1Markers() {
  const Bytes seed = SeedNamed("colour.jpg").bytes;
  Bytes marker{0xFF, 0xE1, 0xFF, 0xFF, 'E', 'x', 'i', 'f', 0, 0};
  marker.resize(2 + 0xFFFF, 0);
  Bytes file(seed.begin(), seed.begin() + 2);
  for (size_t i = 0; i < kApp1Markers; ++i) file.insert(file.end(), marker.begin(), marker.end());
  file.insert(file.end(), seed.begin() + 2, seed.end());
  return file;
}

// The file is made when the test runs, not when the test program starts.
struct MemoryCase {
  const char* name;
  FileType type;
  Bytes (*makeFile)();
  unsigned jpegScale;
};

void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class StreamingMemory : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(StreamingMemory, StaysWithinAFixedWorkingSet) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  const MemoryCase& c = GetParam();
  const Bytes file = c.makeFile();
  MemoryStream stream;
  stream.Assign(file.data(), file.size());
  uint32_t rows = 0;
  const AllocationPeak peak = WatchAllocations([&] {
    std::unique_ptr<RowSource> source;
    if (c.type == FileType::Png) {
      source = std::make_unique<PngRowDecoder>(stream);
    } else {
      auto jpeg = std::make_unique<JpegRowDecoder>(stream);
      jpeg->SetScaleDenominator(c.jpegScale);
      source = std::move(jpeg);
    }
    std::vector<uint8_t> row(source->Layout().RowBytes());
    for (; rows < source->Layout().height; ++rows) source->ReadRow(row.data());
  });
  EXPECT_GT(rows, 0u) << "the file decodes";
  EXPECT_LT(peak.totalRise, kWorkingBound);
}

// A result's rows go to its encoder as they are made: beside the encoder's
// room for the file (about one copy of the result's samples) the road holds
// one more copy only to turn the picture, and a few rows besides.
struct RoadCase {
  const char* name;
  const char* file;
  FileType type;  // of the source and of its result
  Bytes (*makeFile)();
  bool turned;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

Bytes TurnedJpegFile() {
  CompressOptions options;
  options.markers = {{JPEG_APP0 + 1, ExifOrientationPayload(6)}};
  return CompressWithLibjpeg(SyntheticSamples(kSide, kSide, 3), options);
}

class RoadMemory : public ::testing::TestWithParam<RoadCase> {};

TEST_P(RoadMemory, HoldsNoWholeResultButToTurnIt) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  const RoadCase& c = GetParam();
  TempFolder folder;
  const Bytes file = c.makeFile();
  const std::filesystem::path source = folder.Write(c.file, std::string(file.begin(), file.end()));
  ResizeRequest request = RequestFor(source, c.type, DepthChoice::Auto, "0", "0");
  request.geometry = ParseGeometry("50%");
  request.filter = ResampleFilter::Lanczos3;
  EncodedResult result;
  const AllocationPeak peak = WatchAllocations([&] { ResizeToMemory(request, result); });
  ASSERT_GT(result.bytes.Size(), 0);
  const uint64_t resultCopy = uint64_t{kSide / 2} * (kSide / 2) * 3;
  EXPECT_LT(peak.totalRise, (c.turned ? 2 : 1) * resultCopy + kRoadWorkingBound);
}

INSTANTIATE_TEST_SUITE_P(Files, RoadMemory,
                         ::testing::Values(RoadCase{"Png", "a.png", FileType::Png, PngFile, false},
                                           RoadCase{"Jpeg", "a.jpg", FileType::Jpeg, JpegFile, false},
                                           RoadCase{"JpegTurned", "t.jpg", FileType::Jpeg, TurnedJpegFile, true}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Files, StreamingMemory,
                         ::testing::Values(MemoryCase{"Png", FileType::Png, PngFile, 1},
                                           MemoryCase{"Jpeg", FileType::Jpeg, JpegFile, 1},
                                           MemoryCase{"JpegEighth", FileType::Jpeg, JpegFile, 8},
                                           MemoryCase{"JpegManyApp1Markers", FileType::Jpeg,
                                                      JpegWithManyApp1Markers, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvik::testing
