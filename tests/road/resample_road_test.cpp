// The resampling road end to end: files on disk through ResizeToMemory with a
// geometry or a filter, the results decoded again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "imaging/exception.h"
#include "imaging/resample/resample_image.h"
#include "platform/file_names.h"
#include "platform/graphic.h"
#include "road/file_plan.h"
#include "road/resize_file.h"
#include "road/source_file.h"
#include "tests/support/bmp_file_builder.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

fs::path WriteBytes(const TempFolder& folder, const std::string& name, const Bytes& bytes) {
  return folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

// A request for a PNG result of the source under a geometry, with Lanczos-3.
ResizeRequest ThumbnailRequest(const fs::path& source, const std::string& geometry) {
  ResizeRequest request = RequestFor(source, FileType::Png, DepthChoice::Auto, "0", "0");
  request.geometry = ParseGeometry(geometry);
  request.filter = ResampleFilter::Lanczos3;
  return request;
}

// The result decoded again, as 8-bit samples of `channels` channels.
std::vector<uint8_t> ResultSamples(const ResizeRequest& request, uint32_t channels, RowLayout& layout) {
  EncodedResult result;
  ResizeToMemory(request, result);
  Graphic picture(BuiltFormat("PNG"));
  picture.LoadFromStream(result.bytes);
  layout = {static_cast<uint32_t>(picture.Width()), static_cast<uint32_t>(picture.Height()), channels, 1};
  return SamplesOf(picture.Raster(), layout);
}

double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double squares = 0;
  for (size_t i = 0; i < a.size(); ++i) squares += (a[i] - b[i]) * (a[i] - b[i]);
  return squares == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * a.size() / squares);
}

RowLayout LayoutOf(const Samples& samples) {
  return {static_cast<uint32_t>(samples.width), static_cast<uint32_t>(samples.height),
          static_cast<uint32_t>(samples.components), 1};
}

// A JPEG file is decoded at 1/2 and 1/4 only while each side keeps 4.5
// times the result's, at 1/8 only while it keeps 9 times: the boundaries of
// each scale for a 480 x 320 file (240 x 160, 120 x 80 and 60 x 40 decoded),
// and in linear light always at its full size.
TEST(ResampleRoad, JpegDecodeScaleKeepsItsMarginOverTheResult) {
  TempFolder folder;
  const fs::path source = WriteBytes(folder, "photo.jpg", CompressWithLibjpeg(SyntheticSamples(480, 320, 3), {}));
  const struct {
    const char* geometry;
    bool linear;
    uint32_t decodedWidth, decodedHeight;
  } cases[] = {{"54x35!", false, 480, 320}, {"53x36!", false, 480, 320}, {"53x35!", false, 240, 160},
               {"27x17!", false, 240, 160}, {"26x17!", false, 120, 80},  {"7x4!", false, 120, 80},
               {"6x4!", false, 60, 40},     {"6x4!", true, 480, 320},    {"1x1!", false, 60, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.geometry);
    ResizeRequest request = ThumbnailRequest(source, c.geometry);
    request.linearLight = c.linear;
    SourceFile file(request);
    const FilePlan plan = PlanFile(request, file);
    EXPECT_EQ(plan.leastDecodedWidth, c.decodedWidth);
    EXPECT_EQ(plan.leastDecodedHeight, c.decodedHeight);
    EXPECT_EQ(file.Rows().Layout().width, c.decodedWidth);
    EXPECT_EQ(file.Rows().Layout().height, c.decodedHeight);
  }
}

TEST(ResampleRoad, ShrinkingWhileDecodingStaysCloseToTheFullDecode) {
  TempFolder folder;
  CompressOptions options;
  options.quality = 95;
  const Bytes jpeg = CompressWithLibjpeg(SyntheticSamples(480, 320, 3), options);
  const fs::path source = WriteBytes(folder, "photo.jpg", jpeg);

  // 50 x 33 is decoded from half size (240 x 160).
  RowLayout layout;
  const std::vector<uint8_t> result = ResultSamples(ThumbnailRequest(source, "50x33!"), 3, layout);
  ASSERT_EQ(layout.width, 50u);
  ASSERT_EQ(layout.height, 33u);
  const Samples full = DecompressWithLibjpeg(jpeg);
  const std::vector<uint8_t> reference = ResampleImage(LayoutOf(full), full.data.data(), 50, 33, ResampleFilter::Lanczos3);
  EXPECT_GT(Psnr(result, reference), 45.0);
  // Without the margin the file is decoded at its full size, which gives
  // the full decode's resample exactly.
  const std::vector<uint8_t> unshrunk = ResultSamples(ThumbnailRequest(source, "150x100"), 3, layout);
  EXPECT_EQ(unshrunk, ResampleImage(LayoutOf(full), full.data.data(), 150, 100, ResampleFilter::Lanczos3));
}

TEST(ResampleRoad, ProgressiveJpegAndInterlacedPngGiveWhatTheirWholeDecodeGives) {
  TempFolder folder;
  CompressOptions options;
  options.inputSpace = JCS_GRAYSCALE;
  options.progressive = true;
  const Bytes progressive = CompressWithLibjpeg(SyntheticSamples(96, 64, 1), options);
  const Samples decoded = DecompressWithLibjpeg(progressive);
  RowLayout layout;
  EXPECT_EQ(ResultSamples(ThumbnailRequest(WriteBytes(folder, "p.jpg", progressive), "70x70"), 1, layout),
            ResampleImage(LayoutOf(decoded), decoded.data.data(), 70, 47, ResampleFilter::Lanczos3));

  // An interlaced file is decoded whole, then resampled as a streamed one is.
  const fs::path interlaced = WriteBytes(folder, "i.png", InterlacedGray(37, 29));
  std::vector<uint8_t> levels;
  for (uint32_t y = 0; y < 29; ++y)
    for (uint32_t x = 0; x < 37; ++x)
      for (int c = 0; c < 3; ++c) levels.push_back(InterlacedGrayLevel(x, y));
  const RowLayout rgb{37, 29, 3, 1};
  EXPECT_EQ(ResultSamples(ThumbnailRequest(interlaced, "20x20"), 3, layout),
            ResampleImage(rgb, levels.data(), 20, 16, ResampleFilter::Lanczos3));
}

// Four quadrants of flat colours, so that JPEG keeps them within a few levels.
constexpr uint8_t kQuadrants[4][3] = {{250, 20, 20}, {20, 250, 20}, {20, 20, 250}, {250, 250, 20}};

Samples Quadrants(int width, int height) {
  Samples samples{width, height, 3, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto& colour = kQuadrants[(y >= height / 2) * 2 + (x >= width / 2)];
      samples.data.insert(samples.data.end(), colour, colour + 3);
    }
  return samples;
}

// The quadrant (0 top left, 1 top right, 2 bottom left, 3 bottom right) of
// the stored image that each corner of the upright image shows, by orientation.
constexpr int kUprightCorners[9][4] = {
    {}, {0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1},
    {0, 2, 1, 3}, {2, 0, 3, 1}, {3, 1, 2, 0}, {1, 3, 0, 2},
};

TEST(ResampleRoad, TurnsJpegFilesUprightByTheirExifOrientation) {
  TempFolder folder;
  for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE("orientation " + std::to_string(orientation));
    CompressOptions options;
    options.quality = 95;
    options.markers = {{JPEG_APP0 + 1, ExifOrientationPayload(orientation)}};
    const fs::path source =
        WriteBytes(folder, "o" + std::to_string(orientation) + ".jpg", CompressWithLibjpeg(Quadrants(64, 32), options));
    ResizeRequest request = ThumbnailRequest(source, "100%");
    for (bool rotate : {true, false}) {
      request.applyOrientation = rotate;
      RowLayout layout;
      const std::vector<uint8_t> result = ResultSamples(request, 3, layout);
      const bool swapped = rotate && orientation >= 5;
      ASSERT_EQ(layout.width, swapped ? 32u : 64u);
      ASSERT_EQ(layout.height, swapped ? 64u : 32u);
      const uint32_t corners[4][2] = {{4, 4}, {layout.width - 5, 4}, {4, layout.height - 5},
                                      {layout.width - 5, layout.height - 5}};
      for (int corner = 0; corner < 4; ++corner) {
        const int quadrant = rotate ? kUprightCorners[orientation][corner] : corner;
        const uint8_t* pixel = &result[(corners[corner][1] * layout.width + corners[corner][0]) * 3];
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], kQuadrants[quadrant][c], 8) << "corner " << corner;
      }
    }
  }
}

// "Auto" gives the depth that holds what filtering makes: 8-bit grey for grey
// sources, 32 bits with alpha, 24 bits otherwise (a 1-bit source's grey
// levels would not survive its own depth).
TEST(ResampleRoad, AutoDepthHoldsTheFilteredColours) {
  TempFolder folder;
  std::vector<Bytes> greyRows(7, Bytes(9, 0x80));
  const Bytes greyPng = PngFile(Ihdr(9, 7, 8, 0), {Chunk("IDAT", Zlib(FilteredRows(greyRows)))});
  CompressOptions greyOptions;
  greyOptions.inputSpace = JCS_GRAYSCALE;
  WriteBytes(folder, "grey.png", greyPng);
  WriteBytes(folder, "grey.jpg", CompressWithLibjpeg(SyntheticSamples(9, 7, 1), greyOptions));
  WriteBytes(folder, "rgb.jpg", CompressWithLibjpeg(SyntheticSamples(9, 7, 3)));
  WriteImageFile(folder.Path() / "rgba.png", FileType::Png, 9, 7, PixelFormat::pf32bit,
                 [](int x, int y) { return MakeColor(0xFFFF, 0, 0, static_cast<uint16_t>((x + y) * 4000)); });
  WriteImageFile(folder.Path() / "rgb.png", FileType::Png, 9, 7, PixelFormat::pf24bit);
  WriteImageFile(folder.Path() / "mono.bmp", FileType::Bmp, 9, 7, PixelFormat::pf1bit);
  const struct {
    const char* name;
    int bitsPerPixel;
  } cases[] = {
      {"grey.png", 8}, {"grey.jpg", 8}, {"rgb.jpg", 24}, {"rgba.png", 32}, {"rgb.png", 24}, {"mono.bmp", 24},
  };
  for (const auto& c : cases) {
    ResizeRequest request = ThumbnailRequest(folder.Path() / c.name, "5x5");
    request.outputFormat = &FormatOfType(FileType::Bmp);
    EncodedResult result;
    ResizeToMemory(request, result);
    // The bit count of the BMP info header, at byte 28.
    constexpr size_t kBitCountOffset = 28;
    const auto* bytes = static_cast<const uint8_t*>(result.bytes.Memory());
    EXPECT_EQ(bytes[kBitCountOffset] | bytes[kBitCountOffset + 1] << 8, c.bitsPerPixel) << c.name;
  }
}

// Linear light reaches the resampler: a grey checkerboard of single black
// and white pixels shrunk to a third keeps its light (level 188 of 255)
// instead of darkening to 127.5.
TEST(ResampleRoad, LinearLightKeepsTheBrightnessOfFineDetail) {
  TempFolder folder;
  constexpr uint32_t kSide = 60;
  std::vector<Bytes> rows(kSide, Bytes(kSide));
  for (uint32_t y = 0; y < kSide; ++y)
    for (uint32_t x = 0; x < kSide; ++x) rows[y][x] = (x + y) % 2 == 1 ? 255 : 0;
  const fs::path source =
      WriteBytes(folder, "checks.png", PngFile(Ihdr(kSide, kSide, 8, 0), {Chunk("IDAT", Zlib(FilteredRows(rows)))}));
  for (const auto& [linearLight, mean] : {std::pair{false, 127.5}, std::pair{true, 187.5}}) {
    ResizeRequest request = ThumbnailRequest(source, "20x20");
    request.linearLight = linearLight;
    RowLayout layout;
    const std::vector<uint8_t> result = ResultSamples(request, 1, layout);
    ASSERT_EQ(result.size(), 20u * 20u);
    double sum = 0;
    for (const uint8_t level : result) sum += level;
    EXPECT_NEAR(sum / result.size(), mean, 2.5) << (linearLight ? "linear" : "stored") << " light";
  }
}

// A PNG file of flat rows at `level`, grey (1 channel) or RGB (3).
Bytes FlatPng(uint32_t width, uint32_t height, uint32_t channels, uint8_t level) {
  constexpr uint8_t kGrey = 0;
  constexpr uint8_t kRgb = 2;
  const std::vector<Bytes> rows(height, Bytes(size_t{width} * channels, level));
  return PngFile(Ihdr(width, height, 8, channels == 1 ? kGrey : kRgb), {Chunk("IDAT", Zlib(FilteredRows(rows)))});
}

// An RGB PNG file of the samples made by `sample`(x, y, channel).
template <typename Sample>
Bytes RgbPng(uint32_t width, uint32_t height, Sample sample) {
  std::vector<Bytes> rows(height, Bytes(size_t{width} * 3));
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      for (uint32_t c = 0; c < 3; ++c) rows[y][x * 3 + c] = sample(x, y, c);
  return PngFile(Ihdr(width, height, 8, 2), {Chunk("IDAT", Zlib(FilteredRows(rows)))});
}

// In linear light the decoder does not shrink a JPEG file while decoding,
// which would average stored levels: the --linear thumbnails of a zone plate
// (fine light and dark rings) equal those of the file's own decoded pixels,
// within a level, for shrinks of 3, 8 and 16.
TEST(ResampleRoad, LinearLightThumbnailsOfAJpegAreThoseOfItsDecodedPixels) {
  TempFolder folder;
  constexpr int kWidth = 480;
  constexpr int kHeight = 320;
  Samples plate{kWidth, kHeight, 3, {}};
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double radius = (x - kWidth / 2.0) * (x - kWidth / 2.0) + (y - kHeight / 2.0) * (y - kHeight / 2.0);
      const auto level = static_cast<uint8_t>(std::lround(127.5 + 127.5 * std::cos(radius * 0.004)));
      plate.data.insert(plate.data.end(), {level, level, static_cast<uint8_t>(255 - level)});
    }
  CompressOptions options;
  options.quality = 95;
  const Bytes jpeg = CompressWithLibjpeg(plate, options);
  const Samples decoded = DecompressWithLibjpeg(jpeg);
  const fs::path fromJpeg = WriteBytes(folder, "plate.jpg", jpeg);
  const fs::path fromPixels = WriteBytes(folder, "plate.png", RgbPng(kWidth, kHeight, [&](uint32_t x, uint32_t y, uint32_t c) {
    return decoded.data[(size_t{y} * kWidth + x) * 3 + c];
  }));
  for (const char* geometry : {"160", "60", "30"}) {
    ResizeRequest request = ThumbnailRequest(fromJpeg, geometry);
    request.linearLight = true;
    RowLayout layout;
    const std::vector<uint8_t> thumbnail = ResultSamples(request, 3, layout);
    request.sourcePath = Utf8FromPath(fromPixels);
    const std::vector<uint8_t> reference = ResultSamples(request, 3, layout);
    ASSERT_EQ(thumbnail.size(), reference.size()) << geometry;
    int largest = 0;
    for (size_t i = 0; i < thumbnail.size(); ++i) largest = std::max(largest, std::abs(thumbnail[i] - reference[i]));
    EXPECT_LE(largest, 1) << geometry;
  }
}

// Asked for the default filter, a shrinking thumbnail of flat art (lines
// of dark "text" on a light panel) takes the box filter, and a photograph
// (noise) the default; a filter asked for by name is kept either way.
TEST(ResampleRoad, DefaultFilterIsTheBoxForFlatArtOnly) {
  TempFolder folder;
  WriteBytes(folder, "art.png", RgbPng(120, 80, [](uint32_t x, uint32_t y, uint32_t c) {
               const bool ink = y % 6 < 2 && (x / 7) % 3 != 0;
               return static_cast<uint8_t>(ink ? 30 + 20 * c : 240);
             }));
  WriteBytes(folder, "photo.png", RgbPng(120, 80, [](uint32_t x, uint32_t y, uint32_t c) {
               return static_cast<uint8_t>((x * 7919 + y * 104729 + c * 31) * 2654435761u >> 24);
             }));
  const auto thumbnail = [&](const char* name, ResampleFilter filter, bool byContent) {
    ResizeRequest request = ThumbnailRequest(folder.Path() / name, "50%");
    request.filter = filter;
    request.filterByContent = byContent;
    RowLayout layout;
    return ResultSamples(request, 3, layout);
  };
  const auto lanczos = ResampleFilter::Lanczos3;
  EXPECT_EQ(thumbnail("art.png", lanczos, true), thumbnail("art.png", ResampleFilter::Box, false));
  EXPECT_NE(thumbnail("art.png", lanczos, true), thumbnail("art.png", lanczos, false));
  EXPECT_EQ(thumbnail("photo.png", lanczos, true), thumbnail("photo.png", lanczos, false));
  EXPECT_NE(thumbnail("photo.png", lanczos, true), thumbnail("photo.png", ResampleFilter::Box, false));
}

// Thumbnail mode holds the limits of its own road, not those of an image
// held whole: a JPEG file past the raster limit streams (shrunk while
// decoding), a PNG file of two million columns is filtered a piece of
// columns at a time, and a sliver flattened to two rows keeps a few rows
// however many its source has.
TEST(ResampleRoad, StreamsWhatARasterCouldNotHold) {
  TempFolder folder;
  CompressOptions grey;
  grey.inputSpace = JCS_GRAYSCALE;
  grey.repeatedRows = 16400;
  WriteBytes(folder, "large.jpg", CompressWithLibjpeg(FlatSamples(16400, 1, 1, 100), grey));
  WriteBytes(folder, "wide.png", FlatPng(2'000'000, 8, 1, 100));
  WriteBytes(folder, "sliver.png", FlatPng(1, 5000, 3, 100));
  const struct {
    const char* name;
    const char* geometry;
    uint32_t channels, width, height;
  } cases[] = {{"large.jpg", "200", 1, 200, 200}, {"wide.png", "100", 1, 100, 1}, {"sliver.png", "9999x2!", 3, 9999, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RowLayout layout;
    const std::vector<uint8_t> result =
        ResultSamples(ThumbnailRequest(folder.Path() / c.name, c.geometry), c.channels, layout);
    EXPECT_EQ(layout.width, c.width);
    EXPECT_EQ(layout.height, c.height);
    EXPECT_NEAR(result[result.size() / 2], 100, 1);
  }
}

// A result past what the output format holds is refused before the source
// is decoded: these sources are cut short after their headers, and the
// message is the result's, not the damaged file's.
TEST(ResizeRoad, RefusesWhatTheOutputFormatCannotHoldBeforeDecoding) {
  TempFolder folder;
  for (const auto& [name, width, height] : {std::tuple{"tall.bmp", 10, 1000}, std::tuple{"small.bmp", 10, 10}}) {
    WriteImageFile(folder.Path() / name, FileType::Bmp, width, height, PixelFormat::pf24bit);
    fs::resize_file(folder.Path() / name, 100);
  }
  ResizeRequest thumbnail = ThumbnailRequest(folder.Path() / "tall.bmp", "800");
  thumbnail.outputFormat = &FormatOfType(FileType::Jpeg);
  const ResizeRequest window = RequestFor(folder.Path() / "small.bmp", FileType::Jpeg, DepthChoice::Auto, "70000", "0");
  ResizeRequest bmp = ThumbnailRequest(folder.Path() / "small.bmp", "32768x32768!");
  bmp.outputFormat = &FormatOfType(FileType::Bmp);
  // A header that declares no rows still tells its width.
  const Bytes noRows = BmpFixture{.width = 117'440'523, .height = 0}.Bytes();
  const ResizeRequest wide =
      RequestFor(WriteBytes(folder, "no_rows.bmp", noRows), FileType::Jpeg, DepthChoice::Auto, "0", "0");
  const struct {
    const ResizeRequest& request;
    const char* message;
  } cases[] = {{thumbnail, "Too large for JPEG (800 x 80000)"},
               {window, "Too large for JPEG (70000 x 10)"},
               {bmp, "Too large for BMP (32768 x 32768)"},
               {wide, "Too large for JPEG (117440523 x 0)"}};
  for (const auto& c : cases) {
    EncodedResult result;
    try {
      ResizeToMemory(c.request, result);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// The cores a run leaves idle change nothing in the result: a JPEG file
// decoded in bands of columns with its rows handed on from a thread of
// their own, a PNG file with its rows handed on, give the bytes of one
// thread; so do files that fail.
TEST(ResampleRoad, HelperThreadsGiveTheBytesOfOne) {
  TempFolder folder;
  const fs::path jpeg = WriteBytes(folder, "wide.jpg", CompressWithLibjpeg(SyntheticSamples(2300, 90, 3), {}));
  Bytes cut = CompressWithLibjpeg(SyntheticSamples(2300, 90, 3), {});
  cut.resize(cut.size() / 2);
  const fs::path shortJpeg = WriteBytes(folder, "short.jpg", cut);
  const fs::path png = WriteBytes(folder, "photo.png", FlatPng(300, 40, 3, 77));
  for (const fs::path& source : {jpeg, shortJpeg, png}) {
    SCOPED_TRACE(source.filename().string());
    const auto encoded = [&](unsigned helpers) {
      EncodedResult result;
      ResizeToMemory(ThumbnailRequest(source, "400x300"), result,
                     [helpers](FilePlan& plan) { plan.helperThreads = helpers; });
      const uint8_t* bytes = result.bytes.Memory();
      return std::make_pair(std::vector<uint8_t>(bytes, bytes + result.bytes.Size()), result.warnings);
    };
    const auto one = encoded(0);
    for (const unsigned helpers : {1u, 2u, 3u}) EXPECT_EQ(encoded(helpers), one) << helpers << " helpers";
  }
}

}  // namespace
}  // namespace talvik::testing
