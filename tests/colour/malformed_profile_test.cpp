// Profiles and colour descriptions that cannot be used: each is ignored
// with its warning and the rows pass as stored, and nothing crashes. sRGB
// sources, however they say so, pass as stored without a warning.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/colour/colour_step.h"
#include "imaging/colour/colour_warnings.h"
#include "imaging/memory_stream.h"
#include "tests/colour/colour_test_support.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/row_samples.h"

namespace talvik::testing {
namespace {

constexpr uint32_t kSide = 16;

// What one pass over a file gives: the source's warnings, and the rows after the colour step.
struct Opened {
  std::vector<std::string> warnings;
  Bytes rows;
};

// Chooses the format by the file's content, as the program's registry does, and reads the rows
// through a ColourStep in the given mode.
Opened OpenThrough(const Bytes& file, ColourMode mode) {
  MemoryStream stream;
  stream.WriteBuffer(file.data(), file.size());
  stream.SetPosition(0);
  const FormatDescription* format = FormatForHead(file);
  EXPECT_NE(format, nullptr);
  const auto source = format->openSource(stream);
  ColourStep step(*source, mode);
  Opened opened;
  opened.rows = ReadAllRows(step);
  // Taken from the source after the step is built and the rows are read, so that warnings added by
  // then are included.
  opened.warnings = source->Info().warnings;
  return opened;
}

// Each payload becomes one APP2 marker, in the order given and without any check, so broken
// sequences reach the file as they are. One component makes a grey file, otherwise the samples are
// RGB.
Bytes JpegWithPieces(const std::vector<Bytes>& payloads, int components = 3) {
  const Samples samples{kSide, kSide, components, PatchSamples(2, 2, kSide / 2, static_cast<unsigned>(components))};
  CompressOptions options;
  options.inputSpace = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  for (const Bytes& payload : payloads) options.markers.push_back({JPEG_APP0 + 2, payload});
  return CompressWithLibjpeg(samples, options);
}

Bytes JpegWithProfile(const Bytes& profile, int components = 3) {
  return JpegWithPieces(IccMarkerPayloads(profile, 1), components);
}

Bytes PngWith(const std::vector<Bytes>& chunks) {
  return PngWithChunks(kSide, kSide, 8, 2, PatchSamples(2, 2, kSide / 2, 3), chunks);
}

// An ICC profile opens with its own size, high byte first. Only this claim changes, not the number
// of bytes: 128 is written as 0, 0, 0, 128.
Bytes WithSizeField(Bytes profile, uint32_t size) {
  for (int i = 0; i < 4; ++i) profile[i] = static_cast<uint8_t>(size >> (24 - 8 * i));
  return profile;
}

// Leaves the size field alone, so a shortened profile declares more bytes than it has.
Bytes Truncated(Bytes profile, size_t size) {
  profile.resize(size);
  return profile;
}

// The order holds indexes from 0, and may skip or repeat them, while the numbers inside the
// payloads start at 1. {0, 2} of 3 gives pieces numbered 1 and 3, each with a count of 3.
std::vector<Bytes> Pieces(const Bytes& profile, std::vector<int> order, unsigned count) {
  const std::vector<Bytes> all = IccMarkerPayloads(profile, count);
  std::vector<Bytes> picked;
  for (int index : order) picked.push_back(all[static_cast<size_t>(index)]);
  return picked;
}

Bytes WithCount(Bytes payload, uint8_t count) {
  // Index 13 follows the 12 signature bytes and the piece number, as IccMarkerPayloads lays them
  // out.
  payload[13] = count;
  return payload;
}

// PNG chunks store their numbers high byte first: 45455 (0xB18F) becomes 0, 0, 0xB1, 0x8F.
Bytes Be32(std::vector<uint32_t> values) {
  Bytes bytes;
  for (uint32_t v : values)
    bytes.insert(bytes.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v)});
  return bytes;
}

// The file is a function so that each one is built when its test runs, not while the cases are
// listed.
struct MalformedCase {
  std::string name;
  std::function<Bytes()> file;
  const char* warning;  // null: used without a warning
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name rather than the
// raw bytes of the struct.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

// Covers damaged or mismatched profiles, broken piece sequences, bad iCCP data, bad calibration
// chunks, and lastly sources that are plainly sRGB. A declared size of 128 covers just the ICC
// header, leaving no room for tags. The calibration on a line puts its primaries at (0.3, 0.3),
// (0.4, 0.4) and (0.5, 0.5), which span no triangle.
std::vector<MalformedCase> MalformedCases() {
  // The lambdas capture this by value, because they run after the function has returned.
  const Bytes adobe = AdobeLikeProfile();
  return {
      {"JpegTruncatedProfile", [=] { return JpegWithProfile(Truncated(adobe, 200)); }, kProfileDamaged},
      {"JpegHeaderOnlySize", [=] { return JpegWithProfile(WithSizeField(adobe, 128)); }, kProfileUnusable},
      {"JpegHugeDeclaredSize", [=] { return JpegWithProfile(WithSizeField(adobe, 0xFFFFFFF0u)); }, kProfileDamaged},
      {"JpegGarbageProfile", [] { return JpegWithProfile(Bytes(600, 0x5A)); }, kProfileDamaged},
      {"JpegGreyProfileOnColour", [] { return JpegWithProfile(GreyProfile(2.2)); }, kProfileMismatch},
      {"JpegCmykProfileOnColour", [] { return JpegWithProfile(CmykProfile()); }, kProfileMismatch},
      {"JpegColourProfileOnGrey", [=] { return JpegWithProfile(adobe, 1); }, kProfileMismatch},
      {"JpegPiecesOutOfOrder", [=] { return JpegWithPieces(Pieces(adobe, {1, 0}, 2)); }, kProfilePiecesBroken},
      {"JpegPieceMissing", [=] { return JpegWithPieces(Pieces(adobe, {0, 2}, 3)); }, kProfilePiecesBroken},
      {"JpegLastPieceMissing", [=] { return JpegWithPieces(Pieces(adobe, {0, 1}, 3)); }, kProfilePiecesBroken},
      {"JpegPieceRepeated", [=] { return JpegWithPieces(Pieces(adobe, {0, 0, 1}, 2)); }, kProfilePiecesBroken},
      {"JpegCountsDiffer",
       [=] {
         std::vector<Bytes> pieces = IccMarkerPayloads(adobe, 2);
         // The first piece still says 2, so the two counts disagree although both pieces are there
         // in order.
         pieces[1] = WithCount(pieces[1], 3);
         return JpegWithPieces(pieces);
       },
       kProfilePiecesBroken},
      {"JpegCountZero", [=] { return JpegWithPieces({WithCount(IccMarkerPayloads(adobe, 1)[0], 0)}); },
       kProfilePiecesBroken},
      {"PngIccpBrokenDeflate",
       [=] {
         Bytes data = IccpData(adobe);
         // The cut falls within the deflated data; the name and method byte in front stay whole.
         data.resize(data.size() / 2);
         return PngWith({Chunk("iCCP", data)});
       },
       kProfileDamaged},
      {"PngIccpWithoutName", [=] { return PngWith({Chunk("iCCP", Bytes{0, 0, 1, 2, 3})}); }, kProfileDamaged},
      {"PngIccpUnknownMethod", [=] { return PngWith({Chunk("iCCP", Bytes{'a', 0, 1, 2, 3})}); }, kProfileDamaged},
      {"PngIccpInflatesPastTheBound", [] { return PngWith({Chunk("iCCP", IccpData(Bytes(5u << 20, 0)))}); },
       kProfileTooLarge},
      {"PngCalibrationOnALine",
       [] { return PngWith({Chunk("cHRM", Be32({31270, 32900, 30000, 30000, 40000, 40000, 50000, 50000}))}); },
       kCalibrationDamaged},
      {"PngGammaOutOfRange", [] { return PngWith({Chunk("gAMA", Be32({1000000000}))}); }, kCalibrationDamaged},
      {"JpegSrgbProfile", [] { return JpegWithProfile(SrgbProfile()); }, nullptr},
      {"PngSrgbChunk", [] { return PngWith({Chunk("sRGB", Bytes{0})}); }, nullptr},
      // sRGB's nominal gamma, alone and with sRGB's chromaticities.
      {"PngSrgbNominalGamma", [] { return PngWith({Chunk("gAMA", Be32({45455}))}); }, nullptr},
      {"PngSrgbNominalCalibration",
       [] {
         // PNG stores both chunks' values times 100,000. 45455 is about 1 / 2.2, and cHRM lists x
         // and y of white, red, green and blue, so white is 0.3127, 0.3290.
         return PngWith({Chunk("gAMA", Be32({45455})),
                         Chunk("cHRM", Be32({31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000}))});
       },
       nullptr},
      {"PngUntagged", [] { return PngWith({}); }, nullptr},
  };
}

class MalformedProfile : public ::testing::TestWithParam<MalformedCase> {};

// Opens the same file twice, and the unconverted rows are the reference: equal rows prove that the
// colour step left them alone. A case with a warning must give exactly that one, so a second or
// repeated warning fails too.
TEST_P(MalformedProfile, IsIgnoredWithItsWarningAndTheRowsPassAsStored) {
  const Bytes file = GetParam().file();
  const Opened converted = OpenThrough(file, ColourMode::ToSrgb);
  const Opened stored = OpenThrough(file, ColourMode::AsStored);
  EXPECT_EQ(converted.rows, stored.rows);
  if (GetParam().warning == nullptr)
    EXPECT_TRUE(converted.warnings.empty());
  else
    EXPECT_EQ(converted.warnings, std::vector<std::string>{GetParam().warning});
}

// The case name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedProfile, ::testing::ValuesIn(MalformedCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvik::testing
