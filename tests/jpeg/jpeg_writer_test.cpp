/*
 * Checks the JPEG writer mostly by comparing its files byte for byte with those libjpeg makes from
 * the same samples and settings. FillPattern puts test colours into an image, ExpectedSamples
 * reads them back as eight-bit samples, and CompressWithLibjpeg turns those into the file that
 * WriteJpeg's result has to equal. The image must be filled before its samples are read, and both
 * sides need the same quality, grey and progressive choices. Further tests cover reading back,
 * empty images, progress and cancelling, and streams that are not memory streams or that refuse
 * bytes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_reader.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "imaging/bitmap_layouts.h"
#include "imaging/file_stream.h"
#include "jpeg_test_support.h"
#include "tests/support/raster_layouts.h"

namespace talvik::testing {
namespace {

// Neither side is a multiple of 8: 37 is 4 * 8 + 5 and 21 is 2 * 8 + 5, so the image covers the
// last blocks to the right and at the bottom only in part.
constexpr int kWidth = 37;
constexpr int kHeight = 21;

// Channel values with busy low bytes, so that only narrowing to the high
// byte gives the expected samples.
Rgba16 PatternColor(int x, int y) {
  // The casts keep values modulo 65536, so results past either end wrap: at x 36, y 20 red is
  // 70016 and becomes 4480, and green is -10577 and becomes 54959.
  return MakeColor(static_cast<uint16_t>(x * 1771 + y * 313), static_cast<uint16_t>(65535 - x * 997 - y * 2011),
                   static_cast<uint16_t>((x * y * 4099) & 0xFFFF), static_cast<uint16_t>(x * 3001));
}

void FillPattern(AbstractImage& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.SetColor(x, y, PatternColor(x, y));
}

// The samples the writer must hand to the library, read pixel by pixel.
Samples ExpectedSamples(AbstractImage& image, bool grayscale) {
  Samples s{image.Width(), image.Height(), grayscale ? 1 : 3, {}};
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      // Read back from the image, not taken from PatternColor, because storage with fewer than 16
      // bits a channel can return another colour than the one set.
      const Rgba16 c = image.GetColor(x, y);
      if (grayscale) {
        // Grey is weighed from the full channels and narrowed afterwards; narrowing the channels
        // first could give a different level.
        s.data.push_back(static_cast<uint8_t>(ColorToGray(c) >> 8));
      } else {
        s.data.push_back(static_cast<uint8_t>(c.red >> 8));
        s.data.push_back(static_cast<uint8_t>(c.green >> 8));
        s.data.push_back(static_cast<uint8_t>(c.blue >> 8));
      }
    }
  return s;
}

CompressOptions ReferenceOptions(bool grayscale, int quality, bool progressive) {
  CompressOptions options;
  options.inputSpace = grayscale ? JCS_GRAYSCALE : JCS_RGB;
  options.quality = quality;
  options.progressive = progressive;
  return options;
}

Bytes WriteJpeg(JpegWriter& writer, AbstractImage& image) {
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  return stream.Bytes();
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. The layout matters only when raster is true.
struct SourceCase {
  const char* name;
  bool raster;
  RawImageDescription layout;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class JpegWriterSource : public ::testing::TestWithParam<SourceCase> {};

// Whatever the source's storage, the file is exactly what libjpeg makes of
// the high bytes that GetColor gives, with the writer's settings.
TEST_P(JpegWriterSource, CompressesTheHighBytesOfEveryPixel) {
  const SourceCase& c = GetParam();
  MemoryImage memory(kWidth, kHeight);
  RasterImage raster;
  // Some layouts in the table are built with size 0 x 0, so the real size is put in here, before
  // any pixel is set.
  raster.SetDescription(WithSize(c.layout, kWidth, kHeight));
  // The cast gives both branches the type AbstractImage, so the reference binds to the chosen
  // object itself.
  AbstractImage& image = c.raster ? static_cast<AbstractImage&>(raster) : memory;
  FillPattern(image);
  struct Settings {
    bool grayscale;
    int quality;
    bool progressive;
  };
  for (const Settings& s : {Settings{false, 75, false}, Settings{true, 75, false}, Settings{false, 40, true},
                            Settings{true, 95, true}}) {
    // A new writer for each round keeps settings of the previous one from carrying over.
    JpegWriter writer;
    writer.SetGrayscale(s.grayscale);
    writer.SetQuality(s.quality);
    writer.SetProgressive(s.progressive);
    const Bytes expected = CompressWithLibjpeg(ExpectedSamples(image, s.grayscale),
                                               ReferenceOptions(s.grayscale, s.quality, s.progressive));
    EXPECT_EQ(WriteJpeg(writer, image), expected)
        << "grey " << s.grayscale << ", quality " << s.quality << ", progressive " << s.progressive;
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, JpegWriterSource,
                         ::testing::Values(SourceCase{"MemoryImage", false, {}}, SourceCase{"BGR24", true, Desc24BGR},
                                           SourceCase{"BGRA32", true, Desc32BGRA},
                                           SourceCase{"Device", true, DeviceDescription(0, 0)},
                                           SourceCase{"BGR24In32", true, Bgr24In32()},
                                           SourceCase{"BGR15", true, BitmapDescription(0, 0, 16, false)}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

// Only the high byte counts (no rounding), and grey uses the image model's
// weights: red 76, green 150, blue 29, white 255.
TEST(JpegWriter, NarrowsChannelsAndWeighsGrey) {
  struct Case {
    bool grayscale;
    std::vector<Rgba16> colors;
    Bytes samples;
  };
  // Rounding to the nearest high byte would fail the first case: 255 would give 1 instead of 0,
  // and 0x12FF would give 0x13 instead of 0x12.
  const Case cases[] = {
      {false, {MakeColor(65535, 65280, 255), MakeColor(0x12FF, 0x8000, 0x7FFF)}, {255, 255, 0, 0x12, 0x80, 0x7F}},
      {true,
       {MakeColor(65535, 0, 0), MakeColor(0, 65535, 0), MakeColor(0, 0, 65535), ColorWhite},
       {76, 150, 29, 255}},
  };
  for (const Case& c : cases) {
    // One row with a pixel for each colour, so samples must hold width times channels: 2 * 3 = 6
    // for colour, 4 * 1 = 4 for grey.
    MemoryImage image(static_cast<int>(c.colors.size()), 1);
    for (int x = 0; x < image.Width(); ++x) image.SetColor(x, 0, c.colors[static_cast<size_t>(x)]);
    JpegWriter writer;
    writer.SetGrayscale(c.grayscale);
    const Samples samples{image.Width(), 1, c.grayscale ? 1 : 3, c.samples};
    EXPECT_EQ(WriteJpeg(writer, image), CompressWithLibjpeg(samples, ReferenceOptions(c.grayscale, 75, false)))
        << "grey " << c.grayscale;
  }
}

TEST(JpegWriter, QualityDefaultsTo75AndIsLimitedByTheLibrary) {
  JpegWriter writer;
  EXPECT_EQ(writer.Quality(), 75);
  MemoryImage image(8, 8);
  FillPattern(image);
  const Samples samples = ExpectedSamples(image, false);
  // held is what Quality() returns after setting; actsAs is the libjpeg quality that gives the
  // same file.
  struct Case {
    int set;
    int held;
    int actsAs;
  };
  // Two limits apply in turn: 300 is held as 255 and compresses like 100, while -5 is held as 0
  // and compresses like 1. 101 is held unchanged, so the getter alone does not show the quality in
  // effect.
  for (const Case& c : {Case{0, 0, 1}, Case{-5, 0, 1}, Case{101, 101, 100}, Case{300, 255, 100}, Case{50, 50, 50}}) {
    writer.SetQuality(c.set);
    EXPECT_EQ(writer.Quality(), c.held) << c.set;
    EXPECT_EQ(WriteJpeg(writer, image), CompressWithLibjpeg(samples, ReferenceOptions(false, c.actsAs, false))) << c.set;
  }
}

TEST(JpegWriter, WritesFilesTheReaderDecodes) {
  for (bool progressive : {false, true}) {
    MemoryImage pixel(1, 1);
    pixel.SetColor(0, 0, MakeColor(0x4000, 0x8000, 0xC000));
    JpegWriter writer;
    writer.SetProgressive(progressive);
    const Bytes file = WriteJpeg(writer, pixel);
    JpegReader reader;
    MemoryImage decoded;
    // Only size and flags are compared below, since JPEG is lossy and the colour need not come
    // back exactly.
    ReadJpeg(reader, file, decoded);
    EXPECT_EQ(decoded.Width(), 1);
    EXPECT_EQ(decoded.Height(), 1);
    EXPECT_EQ(reader.IsProgressive(), progressive);
    EXPECT_FALSE(reader.IsGrayscale());
  }
}

TEST(JpegWriter, EmptyImageRaisesJpegError) {
  for (const auto& [width, height] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
    MemoryImage image(width, height);
    JpegWriter writer;
    MemoryStream stream;
    // MessageOf returns an empty string when nothing is raised, so an image accepted without error
    // fails here too.
    EXPECT_EQ(MessageOf([&] { writer.WriteImage(&stream, &image); }), "JPEG error") << width << "x" << height;
  }
}

TEST(JpegWriter, ReportsStartAndEndAndWritesNothingWhenCancelled) {
  MemoryImage image(4, 4);
  FillPattern(image);
  for (bool cancel : {false, true}) {
    std::vector<ProgressPhase> phases;
    JpegWriter writer;
    writer.OnProgress = [&](const void* sender, ProgressPhase phase, uint8_t percent, bool, const Rect&,
                            const std::string&, bool& continueFlag) {
      EXPECT_EQ(sender, &writer);
      EXPECT_EQ(percent, phase == ProgressPhase::phaseStarting ? 0 : 100);
      phases.push_back(phase);
      // The flag is passed by reference; clearing it in the starting call must also suppress the
      // ending call.
      if (cancel) continueFlag = false;
    };
    // The stream starts with three bytes so that a size of 0 after cancelling shows that the old
    // contents were dropped as well.
    MemoryStream stream = StreamOf({1, 2, 3});
    writer.WriteImage(&stream, &image);
    if (cancel) {
      EXPECT_EQ(phases, std::vector<ProgressPhase>{ProgressPhase::phaseStarting});
      EXPECT_EQ(stream.Size(), 0);
    } else {
      EXPECT_EQ(phases, (std::vector<ProgressPhase>{ProgressPhase::phaseStarting, ProgressPhase::phaseEnding}));
      EXPECT_GT(stream.Size(), 100);
    }
  }
}

// A stream that is not a memory stream gets the same bytes, copied from a
// file built in memory.
TEST(JpegWriter, WritesTheSameBytesIntoOtherStreams) {
  MemoryImage image(kWidth, kHeight);
  FillPattern(image);
  JpegWriter writer;
  const Bytes expected = WriteJpeg(writer, image);

  // The four old bytes must not remain in front of the file or behind it.
  PlainStream plain({9, 9, 9, 9});
  writer.WriteImage(&plain, &image);
  EXPECT_EQ(plain.Contents(), expected);

  const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "talvik_jpeg_writer_test.jpg";
  {
    // The inner block ends the stream's life before the path is opened again for reading.
    FileStream file(path, FileMode::Create);
    writer.WriteImage(&file, &image);
  }
  Bytes written;
  {
    // Closed before its file is removed, which Windows refuses for an open file.
    FileStream file(path, FileMode::OpenRead);
    written.resize(static_cast<size_t>(file.Size()));
    file.ReadBuffer(written.data(), written.size());
  }
  EXPECT_EQ(written, expected);
  // Reached even after a mismatch, because EXPECT_EQ records a failure without leaving the test.
  std::filesystem::remove(path);
}

// Memory streams the library writes into directly; one that takes fewer
// bytes than offered, or throws, is the library's fatal write error.
class RefusingMemoryStream : public MemoryStream {
public:
  explicit RefusingMemoryStream(bool throws) : throws_(throws) {}
  size_t Write(const void* buffer, size_t count) override {
    if (throws_) throw EWriteError();
    // Of 4096 bytes offered, 4095 are passed on. The test for zero keeps count - 1 from wrapping
    // to the largest size_t.
    return count > 0 ? MemoryStream::Write(buffer, count - 1) : 0;
  }

private:
  bool throws_;
};

TEST(JpegWriter, StreamThatRefusesBytesRaisesJpegError) {
  MemoryImage image(kWidth, kHeight);
  FillPattern(image);
  for (bool throws : {false, true}) {
    RefusingMemoryStream stream(throws);
    JpegWriter writer;
    // Both kinds of refusal must surface with the same message; the stream's own EWriteError must
    // not reach the caller in its place.
    EXPECT_EQ(MessageOf([&] { writer.WriteImage(&stream, &image); }), "JPEG error") << "throws " << throws;
  }
}

}  // namespace
}  // namespace talvik::testing
