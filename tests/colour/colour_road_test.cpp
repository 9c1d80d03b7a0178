// Thumbnails of tagged sources end to end: files with profiles made by
// Little CMS, written by libjpeg or byte by byte, through the thumbnail
// road; the results against Little CMS's own conversion of the sources'
// decoded pixels.
#include <gtest/gtest.h>

#include <cstring>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "codecs/png/png_description.h"
#include "road/resize_file.h"
#include "tests/colour/colour_test_support.h"
#include "tests/support/image_files.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kColumns = 4, kRows = 3, kPatch = 16;
constexpr uint32_t kWidth = kColumns * kPatch, kHeight = kRows * kPatch;
constexpr size_t kPixels = size_t{kWidth} * kHeight;

fs::path WriteBytes(const TempFolder& folder, const std::string& name, const Bytes& bytes) {
  return folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

// A same-size thumbnail: the filter leaves every pixel as it is, so the
// result shows the colour step alone.
ResizeRequest SameSizeRequest(const fs::path& source, FileType type) {
  ResizeRequest request = RequestFor(source, type, DepthChoice::Auto, "0", "0");
  request.geometry = ParseGeometry("100%");
  request.filter = ResampleFilter::Lanczos3;
  request.recogniseByContent = true;
  return request;
}

EncodedResult Resize(const ResizeRequest& request) {
  EncodedResult result;
  ResizeToMemory(request, result);
  return result;
}

Bytes PngRows(EncodedResult& result) {
  result.bytes.SetPosition(0);
  const auto source = PngDescription().openSource(result.bytes);
  return ReadAllRows(*source);
}

Bytes EveryThird(const Bytes& rgb) {
  Bytes grey;
  for (size_t i = 0; i < rgb.size(); i += 3) grey.push_back(rgb[i]);
  return grey;
}

// The largest difference between two sample runs of equal length.
int LargestDifference(const Bytes& a, const Bytes& b) {
  EXPECT_EQ(a.size(), b.size());
  int largest = 0;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
  return largest;
}

std::vector<ExtraMarker> IccMarkers(const Bytes& profile, unsigned pieces) {
  std::vector<ExtraMarker> markers;
  for (const Bytes& payload : IccMarkerPayloads(profile, pieces)) markers.push_back({JPEG_APP0 + 2, payload});
  return markers;
}

// A source file holding the samples and the profile, and the samples a
// reference decoder gives back, in Little CMS's format.
struct TaggedSource {
  Bytes file;
  Bytes decoded;
  cmsUInt32Number format = TYPE_RGB_8;
  cmsUInt32Number converted = TYPE_RGB_8;
};

using SourceMaker = std::function<TaggedSource(const Bytes& profile)>;

TaggedSource JpegSource(const Bytes& profile) {
  const Samples samples{static_cast<int>(kWidth), static_cast<int>(kHeight), 3, PatchSamples(kColumns, kRows, kPatch, 3)};
  CompressOptions options;
  options.quality = 95;
  options.markers = IccMarkers(profile, 3);
  TaggedSource source;
  source.file = CompressWithLibjpeg(samples, options);
  source.decoded = DecompressWithLibjpeg(source.file).data;
  return source;
}

TaggedSource Png8Source(const Bytes& profile, bool interlaced) {
  TaggedSource source;
  source.decoded = PatchSamples(kColumns, kRows, kPatch, 3);
  source.file = PngWithChunks(kWidth, kHeight, 8, 2, source.decoded, {Chunk("iCCP", IccpData(profile))}, interlaced);
  return source;
}

// 8-bit samples of the colour type (2 RGB, 6 RGBA with alpha from 0 to
// 255, 0 grey), converted in that layout.
TaggedSource Png8OfType(const Bytes& profile, uint8_t colorType, unsigned channels, cmsUInt32Number format) {
  TaggedSource source;
  source.decoded = PatchSamples(kColumns, kRows, kPatch, channels);
  source.file = PngWithChunks(kWidth, kHeight, 8, colorType, source.decoded, {Chunk("iCCP", IccpData(profile))});
  source.format = source.converted = format;
  return source;
}

TaggedSource RgbaPngSource(const Bytes& profile) { return Png8OfType(profile, 6, 4, TYPE_RGBA_8); }
TaggedSource GreyPngSource(const Bytes& profile) { return Png8OfType(profile, 0, 1, TYPE_GRAY_8); }

// gAMA 0.5 and cHRM of AdobeRGB's primaries: the profile the test makes of
// the same numbers is the reference.
Bytes CalibratedReference() { return RgbProfileOf(0.3127, 0.3290, {0.64, 0.33, 0.21, 0.71, 0.15, 0.06}, 2.0); }

TaggedSource CalibratedPngSource(const Bytes&) {
  TaggedSource source;
  source.decoded = PatchSamples(kColumns, kRows, kPatch, 3);
  const Bytes gama = {0, 0, 0xC3, 0x50};  // 50,000
  Bytes chrm;
  for (const uint32_t v : {31270u, 32900u, 64000u, 33000u, 21000u, 71000u, 15000u, 6000u})
    chrm.insert(chrm.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                             static_cast<uint8_t>(v)});
  source.file = PngWithChunks(kWidth, kHeight, 8, 2, source.decoded, {Chunk("gAMA", gama), Chunk("cHRM", chrm)});
  return source;
}

// 16-bit samples whose low bytes differ from the high ones, so that
// converting at 8 bits would show.
TaggedSource Png16Source(const Bytes& profile) {
  const Bytes high = PatchSamples(kColumns, kRows, kPatch, 3);
  TaggedSource source;
  Bytes bigEndian;
  for (size_t i = 0; i < high.size(); ++i) {
    const uint8_t low = static_cast<uint8_t>(i * 7);
    bigEndian.insert(bigEndian.end(), {high[i], low});
  }
  source.file = PngWithChunks(kWidth, kHeight, 16, 2, bigEndian, {Chunk("iCCP", IccpData(profile))});
  source.decoded = bigEndian;
  source.format = TYPE_RGB_16_SE;
  return source;
}

struct ConversionCase {
  std::string name;
  Bytes (*profile)();
  SourceMaker source;
};

void PrintTo(const ConversionCase& c, std::ostream* out) { *out << c.name; }

class ConvertedThumbnail : public ::testing::TestWithParam<ConversionCase> {};

// Little CMS's conversion of the decoded source, in the samples the
// thumbnail's PNG holds: a 16-bit source's converted at 16 bits, which the
// thumbnail keeps.
Bytes ExpectedRows(const Bytes& profile, const TaggedSource& source) {
  if (source.converted != TYPE_RGB_8) return LcmsToSrgb(profile, source.decoded, kPixels, source.format, source.converted);
  if (T_BYTES(source.format) == 1) return LcmsToSrgb(profile, source.decoded, kPixels, source.format, TYPE_RGB_8);
  return LcmsToSrgb(profile, source.decoded, kPixels, source.format, TYPE_RGB_16);
}

// The high bytes of native 16-bit samples; 8-bit ones as they are.
Bytes HighBytes(const Bytes& samples, const TaggedSource& source) {
  if (T_BYTES(source.format) == 1) return samples;
  Bytes high;
  for (size_t i = 0; i + 1 < samples.size(); i += 2) {
    uint16_t sample;
    std::memcpy(&sample, samples.data() + i, sizeof sample);
    high.push_back(static_cast<uint8_t>(sample >> 8));
  }
  return high;
}

Bytes ThumbnailRows(const TaggedSource& source, const std::string& geometry) {
  TempFolder folder;
  ResizeRequest request = SameSizeRequest(WriteBytes(folder, "tagged", source.file), FileType::Png);
  request.geometry = ParseGeometry(geometry);
  EncodedResult result = Resize(request);
  Bytes rows = PngRows(result);
  // A grey result is written with a colour table, which reads back as RGB.
  if (source.converted == TYPE_GRAY_8 && rows.size() % (kPixels * 3) == 0 && rows.size() != kPixels) rows = EveryThird(rows);
  return rows;
}

// 8-bit RGB rows go through the matrix-shaper tables, whose float
// arithmetic rounds a level apart from the library's fixed point now and
// then; all other rows go through the library itself.
int Tolerance(const TaggedSource& source) {
  return T_BYTES(source.format) == 1 && T_COLORSPACE(source.format) == PT_RGB ? 1 : 0;
}

// The samples of the pixel at the middle of each patch of rows `patch`
// pixels to a patch side.
Bytes PatchMiddles(const Bytes& rows, unsigned patch, unsigned channels) {
  const size_t width = size_t{kColumns} * patch;
  Bytes middles;
  for (unsigned r = 0; r < kRows; ++r)
    for (unsigned c = 0; c < kColumns; ++c) {
      const size_t at = ((r * patch + patch / 2) * width + c * patch + patch / 2) * channels;
      middles.insert(middles.end(), rows.begin() + at, rows.begin() + at + channels);
    }
  return middles;
}

TEST_P(ConvertedThumbnail, EqualsLittleCmsOnTheDecodedSource) {
  const ConversionCase& c = GetParam();
  const Bytes profile = c.profile();
  const TaggedSource source = c.source(profile);
  const Bytes rows = ThumbnailRows(source, "100%");
  EXPECT_LE(LargestDifference(rows, ExpectedRows(profile, source)), Tolerance(source));
  // And the conversion is no small change.
  const Bytes unconverted =
      T_BYTES(source.format) == 2 ? PatchSamples(kColumns, kRows, kPatch, 3) : source.decoded;
  EXPECT_GT(LargestDifference(HighBytes(rows, source), unconverted), 10);
}

// A shrunk thumbnail filters first and converts the fewer result rows; the
// middle of each flat patch shows the same colour as the converted source.
TEST_P(ConvertedThumbnail, ShrunkKeepsTheConvertedColours) {
  const ConversionCase& c = GetParam();
  const Bytes profile = c.profile();
  const TaggedSource source = c.source(profile);
  const Bytes rows = HighBytes(ThumbnailRows(source, "50%"), source);
  const Bytes expected = HighBytes(ExpectedRows(profile, source), source);
  const unsigned channels = static_cast<unsigned>(expected.size() / kPixels);
  ASSERT_EQ(rows.size(), expected.size() / 4);
  // 16-bit patches vary in their low bytes: the filtered middle is their
  // mean, which may narrow a level apart from the middle pixel's.
  const int varying = T_BYTES(source.format) == 2 ? 1 : 0;
  EXPECT_LE(LargestDifference(PatchMiddles(rows, kPatch / 2, channels), PatchMiddles(expected, kPatch, channels)),
            Tolerance(source) + varying);
}

std::vector<ConversionCase> ConversionCases() {
  std::vector<ConversionCase> cases;
  const std::pair<const char*, Bytes (*)()> profiles[] = {{"AdobeLike", AdobeLikeProfile},
                                                          {"ProPhotoLike", ProPhotoLikeProfile}};
  for (const auto& [name, profile] : profiles) {
    const std::string n = name;
    cases.push_back({n + "Jpeg", profile, JpegSource});
    cases.push_back({n + "Png8", profile, [](const Bytes& p) { return Png8Source(p, false); }});
    cases.push_back({n + "InterlacedPng8", profile, [](const Bytes& p) { return Png8Source(p, true); }});
    cases.push_back({n + "Png16", profile, Png16Source});
    cases.push_back({n + "RgbaPng", profile, RgbaPngSource});
  }
  cases.push_back({"GreyPng", [] { return GreyProfile(1.8); }, GreyPngSource});
  cases.push_back({"CalibratedPng", CalibratedReference, CalibratedPngSource});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Profiles, ConvertedThumbnail, ::testing::ValuesIn(ConversionCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvik::testing
