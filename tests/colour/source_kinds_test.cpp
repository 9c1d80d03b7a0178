// Colour sources beyond RGB profiles: CMYK JPEG files with and without a
// profile, and BMP files whose version 5 header embeds a profile.
#include <gtest/gtest.h>

#include <string>

#include "codecs/png/png_description.h"
#include "road/resize_file.h"
#include "tests/colour/colour_test_support.h"
#include "tests/support/bmp_file_builder.h"
#include "tests/support/image_files.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 32;
constexpr size_t kPixels = size_t{kSide} * kSide;

Bytes SameSizePngRows(const Bytes& file) {
  TempFolder folder;
  const fs::path path = folder.Write("source", std::string(file.begin(), file.end()));
  ResizeRequest request = RequestFor(path, FileType::Png, DepthChoice::Auto, "0", "0");
  request.geometry = ParseGeometry("100%");
  request.filter = ResampleFilter::Lanczos3;
  request.recogniseByContent = true;
  EncodedResult result;
  ResizeToMemory(request, result);
  result.bytes.SetPosition(0);
  const auto rows = PngDescription().openSource(result.bytes);
  return ReadAllRows(*rows);
}

// A CMYK file as Adobe's programs store one: each ink inverted (libjpeg
// writes the samples as given, with Adobe's marker). Answers the ink.
Bytes CmykJpeg(const std::vector<ExtraMarker>& markers, Bytes& ink) {
  Samples samples{kSide, kSide, 4, PatchSamples(4, 4, kSide / 4, 4)};
  CompressOptions options;
  options.inputSpace = JCS_CMYK;
  options.jfifHeader = false;
  options.quality = 95;
  options.markers = markers;
  const Bytes file = CompressWithLibjpeg(samples, options);
  ink = DecompressWithLibjpeg(file).data;
  for (uint8_t& sample : ink) sample = static_cast<uint8_t>(255 - sample);
  return file;
}

TEST(CmykJpeg, IsConvertedThroughItsProfile) {
  const Bytes profile = CmykProfile();
  std::vector<ExtraMarker> markers;
  for (const Bytes& payload : IccMarkerPayloads(profile, 1)) markers.push_back({JPEG_APP0 + 2, payload});
  Bytes ink;
  const Bytes file = CmykJpeg(markers, ink);
  EXPECT_EQ(SameSizePngRows(file), LcmsToSrgb(profile, ink, kPixels, TYPE_CMYK_8, TYPE_RGB_8));
}

TEST(CmykJpeg, WithoutProfileTakesInkAwayFromWhite) {
  Bytes ink;
  const Bytes file = CmykJpeg({}, ink);
  Bytes expected;
  for (size_t i = 0; i < ink.size(); i += 4)
    for (int c = 0; c < 3; ++c) expected.push_back(static_cast<uint8_t>(((255 - ink[i + c]) * (255 - ink[i + 3]) + 127) / 255));
  EXPECT_EQ(SameSizePngRows(file), expected);
}

// A version 5 header whose colour space field says an embedded profile
// follows, at an offset counted from the info header.
Bytes BmpV5WithProfile(const Bytes& profile, uint8_t red, uint8_t green, uint8_t blue) {
  constexpr size_t kFileHeader = 14, kSpaceAt = 56, kOffsetAt = 112, kSizeAt = 116;
  BmpFixture fixture;
  fixture.headerSize = 124;
  fixture.width = kSide;
  fixture.height = kSide;
  std::vector<std::vector<uint8_t>> lines(kSide);
  for (auto& line : lines)
    for (int x = 0; x < kSide; ++x) line.insert(line.end(), {blue, green, red});
  fixture.pixels = Lines(lines);
  Bytes file = fixture.Bytes();
  const auto put = [&](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) file[kFileHeader + at + i] = static_cast<uint8_t>(value >> (8 * i));
  };
  put(kSpaceAt, 0x4D424544);  // 'MBED'
  put(kOffsetAt, static_cast<uint32_t>(file.size() - kFileHeader));
  put(kSizeAt, static_cast<uint32_t>(profile.size()));
  file.insert(file.end(), profile.begin(), profile.end());
  return file;
}

TEST(BmpV5, EmbeddedProfileSwappingRedAndGreenIsFollowed) {
  const Bytes profile = SwappedRedGreenProfile();
  const Bytes rows = SameSizePngRows(BmpV5WithProfile(profile, 200, 40, 90));
  const Bytes pixel = LcmsToSrgb(profile, Bytes{200, 40, 90}, 1, TYPE_RGB_8, TYPE_RGB_8);
  ASSERT_EQ(rows.size(), kPixels * 3);
  for (size_t i = 0; i < rows.size(); i += 3) ASSERT_EQ(Bytes(rows.begin() + i, rows.begin() + i + 3), pixel);
  // Red and green trade places.
  EXPECT_LT(pixel[0], pixel[1]);
}

}  // namespace
}  // namespace talvik::testing
