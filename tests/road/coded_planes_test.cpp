// Thumbnails filtered from a YCbCr JPEG file's coded planes give what the
// road of RGB rows gives, up to the chroma's filtering (the library
// upsamples the chroma with its triangle before the RGB rows are filtered;
// the planes' chroma is filtered straight from its own samples) and
// rounding: for every sampling the planes are read in, sides that are not
// a multiple of the blocks, restart markers, and files cut short or
// damaged, which give the same warnings and failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "imaging/coded_planes.h"
#include "imaging/memory_stream.h"
#include "imaging/resample/plane_resampler.h"
#include "imaging/resample/row_resampler.h"
#include "platform/graphic.h"
#include "road/resample_road.h"
#include "road/resize_file.h"
#include "tests/support/image_files.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

// The most a sample may differ, and the least PSNR over a result, against
// the road of RGB rows. These synthetic pictures are the worst case: their
// texture is fine and saturated, so the chroma's filtering shows, and
// colours beyond RGB's range are clipped before the filter on the rows'
// road, after it on the planes' (measured: at most 12 levels, 42.4 dB and
// over, least where the chroma is enlarged or the file is tiny; a damaged
// file's garbage blocks, saturated, differ by up to 37 levels, 42.9 dB;
// the photographs of the benchmark by at most 7 levels, 50.6 dB and over).
constexpr int kMostLevels = 12;
constexpr double kLeastPsnr = 42.0;
constexpr double kLeastDamagedPsnr = 40.0;

struct Outcome {
  std::vector<uint8_t> samples;
  std::vector<std::string> warnings;
  std::optional<std::string> failure;
};

class Collect : public RowSink {
public:
  explicit Collect(std::vector<uint8_t>& samples, size_t rowBytes) : samples_(samples), rowBytes_(rowBytes) {}
  void WriteRow(const uint8_t* row) override { samples_.insert(samples_.end(), row, row + rowBytes_); }

private:
  std::vector<uint8_t>& samples_;
  size_t rowBytes_;
};

template <typename Filter>
Outcome Resampled(const Bytes& file, Filter filter) {
  MemoryStream stream;
  stream.Assign(file.data(), file.size());
  Outcome outcome;
  try {
    JpegRowDecoder decoder(stream);
    filter(decoder, outcome.samples);
    outcome.warnings = decoder.Info().warnings;
  } catch (const std::exception& e) {
    outcome.failure = e.what();
  }
  return outcome;
}

Outcome FromPlanes(const Bytes& file, uint32_t width, uint32_t height) {
  return Resampled(file, [&](JpegRowDecoder& decoder, std::vector<uint8_t>& samples) {
    CodedPlanes* planes = decoder.HandCodedPlanes();
    ASSERT_NE(planes, nullptr);
    PlaneResampler resampler(*planes, width, height, ResampleFilter::Lanczos3);
    Collect sink(samples, resampler.TargetLayout().RowBytes());
    resampler.Run(sink);
  });
}

Outcome FromRows(const Bytes& file, uint32_t width, uint32_t height) {
  return Resampled(file, [&](JpegRowDecoder& decoder, std::vector<uint8_t>& samples) {
    RowResampler resampler(decoder.Layout(), width, height, ResampleFilter::Lanczos3);
    Collect sink(samples, resampler.TargetLayout().RowBytes());
    resampler.Run(decoder, sink);
  });
}

struct Difference {
  int most = 0;
  double psnr = INFINITY;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  Difference d;
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int step = std::abs(a[i] - b[i]);
    d.most = std::max(d.most, step);
    squares += double{1} * step * step;
  }
  if (squares > 0) d.psnr = 10 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / squares);
  return d;
}

void ExpectCloseToRows(const Bytes& file, uint32_t width, uint32_t height, bool damaged) {
  const Outcome planes = FromPlanes(file, width, height);
  const Outcome rows = FromRows(file, width, height);
  EXPECT_EQ(planes.failure, rows.failure);
  EXPECT_EQ(planes.warnings, rows.warnings);
  ASSERT_EQ(planes.samples.size(), rows.samples.size());
  if (rows.failure) return;
  const Difference d = Compare(planes.samples, rows.samples);
  if (!damaged) {
    EXPECT_LE(d.most, kMostLevels);
  }
  EXPECT_GE(d.psnr, damaged ? kLeastDamagedPsnr : kLeastPsnr);
}

CompressOptions Sampled(int across, int down) {
  CompressOptions options;
  options.lumaAcross = across;
  options.lumaDown = down;
  return options;
}

Bytes Damaged(Bytes file) {
  for (size_t i = file.size() / 2; i < file.size() / 2 + 40; i += 7) file[i] = static_cast<uint8_t>(file[i] ^ 0x5a);
  return file;
}

TEST(CodedPlanes, GiveTheRowsRoadsThumbnailsWithinAFewLevels) {
  CompressOptions restarts = Sampled(2, 2);
  restarts.restartRows = 1;
  Bytes cut = CompressWithLibjpeg(SyntheticSamples(203, 141, 3), Sampled(2, 2));
  cut.resize(cut.size() * 55 / 100);
  const struct {
    const char* name;
    Bytes file;
    int width, height;
  } cases[] = {
      {"4:4:4", CompressWithLibjpeg(SyntheticSamples(203, 141, 3), Sampled(1, 1)), 203, 141},
      {"4:2:2", CompressWithLibjpeg(SyntheticSamples(203, 141, 3), Sampled(2, 1)), 203, 141},
      {"4:2:0", CompressWithLibjpeg(SyntheticSamples(203, 141, 3), Sampled(2, 2)), 203, 141},
      {"4:4:0", CompressWithLibjpeg(SyntheticSamples(203, 141, 3), Sampled(1, 2)), 203, 141},
      {"4:2:0, a block and a sample", CompressWithLibjpeg(SyntheticSamples(17, 17, 3), Sampled(2, 2)), 17, 17},
      {"restart markers", CompressWithLibjpeg(SyntheticSamples(150, 97, 3), restarts), 150, 97},
      {"cut short", cut, 203, 141},
      {"damaged", Damaged(CompressWithLibjpeg(SyntheticSamples(203, 141, 3), Sampled(2, 2))), 203, 141},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Shrunk by 1.5, 3 and 7 across and otherwise down.
    for (const auto& [across, down] : {std::pair{1.5, 1.5}, std::pair{3.0, 2.0}, std::pair{7.0, 3.0}}) {
      const auto width = static_cast<uint32_t>(c.width / across);
      const auto height = static_cast<uint32_t>(c.height / down);
      SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
      ExpectCloseToRows(c.file, width, height, std::string(c.name) == "damaged");
    }
  }
}

}  // namespace
}  // namespace talvik::testing

namespace talvik::testing {
namespace {

// The planes' road switched off while it lives, for the rows' road to compare with.
struct RowsRoadOnly {
  RowsRoadOnly() { SetCodedPlanesEnabled(false); }
  ~RowsRoadOnly() { SetCodedPlanesEnabled(true); }
};

std::vector<uint8_t> Thumbnail(const std::filesystem::path& source, RowLayout& layout,
                               std::optional<PixelBox> crop = std::nullopt) {
  ResizeRequest request = RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "0");
  request.geometry = ParseGeometry("60x60");
  request.filter = ResampleFilter::Lanczos3;
  request.filterByContent = true;
  request.crop = crop;
  EncodedResult result;
  ResizeToMemory(request, result);
  Graphic picture(BuiltFormat("PNG"));
  picture.LoadFromStream(result.bytes);
  layout = {static_cast<uint32_t>(picture.Width()), static_cast<uint32_t>(picture.Height()), 3, 1};
  return SamplesOf(picture.Raster(), layout);
}

// Through the whole road: the file's EXIF orientation turns the planes'
// thumbnail as it turns the rows'.
TEST(CodedPlanes, TurnUprightAsTheRowsRoadDoes) {
  TempFolder folder;
  for (uint16_t orientation : {1, 3, 6, 8}) {
    SCOPED_TRACE(orientation);
    CompressOptions options = Sampled(2, 2);
    options.markers = {{JPEG_APP0 + 1, ExifOrientationPayload(orientation)}};
    const Bytes file = CompressWithLibjpeg(SyntheticSamples(181, 119, 3), options);
    const auto source = folder.Write("o.jpg", std::string(file.begin(), file.end()));
    RowLayout planesLayout, rowsLayout;
    const std::vector<uint8_t> planes = Thumbnail(source, planesLayout);
    std::vector<uint8_t> rows;
    {
      RowsRoadOnly only;
      rows = Thumbnail(source, rowsLayout);
    }
    EXPECT_EQ(planesLayout.width, rowsLayout.width);
    EXPECT_EQ(planesLayout.height, rowsLayout.height);
    EXPECT_EQ(planesLayout.width, orientation >= 5 ? 39u : 60u);
    ASSERT_EQ(planes.size(), rows.size());
    EXPECT_NE(planes, rows);  // the planes' road was taken
    const Difference d = Compare(planes, rows);
    EXPECT_LE(d.most, kMostLevels);
    EXPECT_GE(d.psnr, kLeastPsnr);
  }
}

// A crop keeps the rows' road: the same bytes as with the planes' road off.
TEST(CodedPlanes, LeaveCropsToTheRowsRoad) {
  TempFolder folder;
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(181, 119, 3), Sampled(2, 2));
  const auto source = folder.Write("c.jpg", std::string(file.begin(), file.end()));
  RowLayout planesLayout, rowsLayout;
  const PixelBox box{13, 7, 150, 100};
  const std::vector<uint8_t> planes = Thumbnail(source, planesLayout, box);
  RowsRoadOnly only;
  EXPECT_EQ(planes, Thumbnail(source, rowsLayout, box));
  EXPECT_EQ(planesLayout.width, 60u);
  EXPECT_EQ(planesLayout.height, 40u);
}

}  // namespace
}  // namespace talvik::testing
