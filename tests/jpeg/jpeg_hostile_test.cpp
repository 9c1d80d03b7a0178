// Hostile input: every damaged file either decodes or fails with one of the
// reader's messages; limits stop files that would exhaust memory or time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_decoder_limits.h"
#include "codecs/jpeg/jpeg_error_manager.h"
#include "codecs/jpeg/jpeg_reader.h"
#include "jpeg_test_support.h"
#include "imaging/bitmap_layouts.h"

namespace talvik::testing {
namespace {

bool IsReaderOutcome(const std::string& message) {
  return message.empty() || message == "JPEG error" || message == "Wrong image format" ||
         message.rfind("Image too large", 0) == 0;
}

// Decodes bytes into a raster store as the platform does; answers the
// message of a failure ("" for none).
std::string DecodeOutcome(const Bytes& bytes) {
  JpegReader reader;
  reader.SetSpeedMode(JpegSpeed::Accurate);
  RasterImage image;
  image.SetDescription(DeviceDescription(0, 0));
  return MessageOf([&] { ReadJpeg(reader, bytes, image); });
}

std::vector<Bytes> SmallFiles() {
  CompressOptions restart;
  restart.restartInterval = 1;
  CompressOptions progressive;
  progressive.progressive = true;
  CompressOptions cmyk;
  cmyk.inputSpace = JCS_CMYK;
  return {CompressWithLibjpeg(SyntheticSamples(24, 16, 3), restart),
          CompressWithLibjpeg(SyntheticSamples(24, 16, 3), progressive),
          CompressWithLibjpeg(SyntheticSamples(16, 16, 4), cmyk)};
}

TEST(JpegReaderHostile, EveryPrefixDecodesOrFails) {
  for (const Bytes& file : SmallFiles())
    for (size_t length = 0; length <= file.size(); ++length) {
      const std::string outcome = DecodeOutcome(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
      ASSERT_TRUE(IsReaderOutcome(outcome)) << length << " bytes: " << outcome;
    }
}

TEST(JpegReaderHostile, ByteFlipsDecodeOrFail) {
  constexpr int kFlipsPerFile = 400;
  uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  };
  for (const Bytes& file : SmallFiles())
    for (int i = 0; i < kFlipsPerFile; ++i) {
      Bytes damaged = file;
      const size_t offset = next() % damaged.size();
      damaged[offset] = static_cast<uint8_t>(next());
      const std::string outcome = DecodeOutcome(damaged);
      ASSERT_TRUE(IsReaderOutcome(outcome)) << "byte " << offset << ": " << outcome;
    }
}

// The raster limit refuses a file before the destination is sized.
TEST(JpegReaderHostile, RefusesImagesOverTheRasterLimit) {
  const Bytes file = WithFrameSize(CompressWithLibjpeg(SyntheticSamples(16, 16, 3)), 20000, 20000);
  JpegReader reader;
  MemoryImage image;
  EXPECT_EQ(MessageOf([&] { ReadJpeg(reader, file, image); }), "Image too large (20000 x 20000)");
  EXPECT_EQ(image.Width(), 0);
}

// A progressive CMYK file of 16000 x 16000 passes the raster limit, but its
// coefficient buffer (2 GB) exceeds the library's memory bound.
TEST(JpegReaderHostile, RefusesCoefficientBuffersOverTheMemoryBound) {
  CompressOptions options;
  options.inputSpace = JCS_CMYK;
  options.progressive = true;
  const Bytes file = WithFrameSize(CompressWithLibjpeg(SyntheticSamples(16, 16, 4), options), 16000, 16000);
  JpegReader reader;
  MemoryImage image;
  EXPECT_EQ(MessageOf([&] { ReadJpeg(reader, file, image); }), "JPEG error");
  EXPECT_EQ(image.Width(), 0);
}

// A valid grey progressive script: the DC scan, then every AC coefficient on
// its own with successive approximation from bit firstBit down.
std::vector<jpeg_scan_info> OneCoefficientScans(int firstBit) {
  constexpr int kCoefficients = 64;
  std::vector<jpeg_scan_info> scans;
  scans.push_back(jpeg_scan_info{1, {0}, 0, 0, 0, 0});
  for (int k = 1; k < kCoefficients; ++k) {
    scans.push_back(jpeg_scan_info{1, {0}, k, k, 0, firstBit});
    for (int bit = firstBit; bit > 0; --bit) scans.push_back(jpeg_scan_info{1, {0}, k, k, bit, bit - 1});
  }
  return scans;
}

TEST(JpegReaderHostile, StopsFilesWithTooManyScans) {
  struct Case {
    int firstBit;
    size_t scans;
    std::string outcome;
  };
  const Case cases[] = {{6, 442, ""}, {9, 631, "JPEG error"}};
  for (const Case& c : cases) {
    const std::vector<jpeg_scan_info> scans = OneCoefficientScans(c.firstBit);
    ASSERT_EQ(scans.size(), c.scans);
    CompressOptions options;
    options.inputSpace = JCS_GRAYSCALE;
    options.scans = scans.data();
    options.scanCount = static_cast<int>(scans.size());
    const Bytes file = CompressWithLibjpeg(SyntheticSamples(16, 16, 1), options);
    EXPECT_EQ(DecodeOutcome(file), c.outcome) << c.scans << " scans";
  }
}

// Many scans over a large image would take minutes even without data: the
// limit also counts the blocks the scans walk.
TEST(JpegReaderHostile, ScanLimitCountsScansAndTheBlocksTheyWalk) {
  struct Case {
    JDIMENSION width, height;
    int scan;
    bool refused;
  };
  const Case cases[] = {
      {16, 16, 500, false},     {16, 16, 501, true},       {5000, 4000, 500, false},
      {16384, 16384, 47, false}, {16384, 16384, 48, true},
  };
  for (const Case& c : cases) {
    jpeg_decompress_struct info{};
    JpegErrorManager errors{};
    AttachJpegErrorManager(info.err, errors);
    info.is_decompressor = TRUE;
    info.image_width = c.width;
    info.image_height = c.height;
    info.input_scan_number = c.scan;
    auto check = [&info] { CheckJpegScanLimit(reinterpret_cast<j_common_ptr>(&info)); };
    EXPECT_EQ(!CallJpegLibrary(errors, check), c.refused) << c.width << "x" << c.height << ", scan " << c.scan;
  }
}

}  // namespace
}  // namespace talvik::testing
