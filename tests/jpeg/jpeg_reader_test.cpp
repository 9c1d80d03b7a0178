/*
 * Checks the JPEG reader against libjpeg itself: files are compressed in memory from synthetic
 * samples, decoded by both, and compared pixel by pixel after widening to 16-bit channels. Raster
 * stores are instead compared byte for byte with a second decode that has the fast paths switched
 * off. The remaining tests cover what surrounds the pixels: which exception a bad stream raises
 * and whether the image survives it, where the stream is left, how a scale is chosen, and what
 * progress reports can stop. Options are set on a reader before it reads, and results such as the
 * chosen scale are asked for afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_reader.h"
#include "imaging/bitmap_layouts.h"
#include "jpeg_file_kinds.h"
#include "jpeg_test_support.h"
#include "tests/support/fast_paths_off.h"
#include "tests/support/raster_layouts.h"

namespace talvik::testing {
namespace {

// Neither side is a multiple of 8 or 16, so the last blocks of a row and of a column are only
// partly used: 45 is 5 * 8 + 5 and 31 is 3 * 8 + 7. Both are odd as well, which leaves halved
// chroma without a full last pair.
constexpr int kWidth = 45;
constexpr int kHeight = 31;

// A file kind and the speed it is decoded at.
struct DecodeCase {
  JpegFileKind kind;
  JpegSpeed speed;
};

// This text also becomes the test name through PrintToString, so it has to be unique and made of
// letters and digits only, for instance "GrayProgressiveFast".
void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.kind.name << (c.speed == JpegSpeed::Fast ? "Fast" : ""); }

class JpegReaderDecode : public ::testing::TestWithParam<DecodeCase> {};

// Every file kind decodes to exactly what libjpeg itself delivers, widened by
// x 256 (CMYK through CmykToColor); grey keeps every level.
TEST_P(JpegReaderDecode, MatchesLibjpeg) {
  const auto& [kind, speed] = GetParam();
  const Bytes file = JpegFileOfKind(kind, kWidth, kHeight);
  DecompressOptions reference;
  // The fast and the accurate inverse DCT round differently, so the reference has to use the one
  // that matches the reader's speed; otherwise exact equality would fail on correct output.
  reference.dct = speed == JpegSpeed::Fast ? JDCT_IFAST : JDCT_ISLOW;
  const Samples expected = DecompressWithLibjpeg(file, reference);

  JpegReader reader;
  reader.SetSpeedMode(speed);
  MemoryImage image;
  ReadJpeg(reader, file, image);

  // The size is asserted, not just expected, so that a wrong one ends the test before the loop
  // asks for pixels outside the image.
  ASSERT_EQ(image.Width(), kWidth);
  ASSERT_EQ(image.Height(), kHeight);
  EXPECT_EQ(reader.IsGrayscale(), kind.components == 1);
  EXPECT_EQ(reader.IsProgressive(), kind.progressive);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_TRUE(ColorsEqual(image.GetColor(x, y), ExpectedColor(expected, x, y))) << "pixel " << x << ", " << y;
}

// Every kind at both speeds.
std::vector<DecodeCase> DecodeCases() {
  // Nine kinds at two speeds give 18 cases.
  std::vector<DecodeCase> cases;
  for (const JpegFileKind& kind : kJpegFileKinds)
    for (JpegSpeed speed : {JpegSpeed::Accurate, JpegSpeed::Fast}) cases.push_back({kind, speed});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Files, JpegReaderDecode, ::testing::ValuesIn(DecodeCases()),
                         [](const ::testing::TestParamInfo<DecodeCase>& info) { return ::testing::PrintToString(info.param); });

TEST(CmykToColor, TakesTheCommonGreyOutOfEachInk) {
  struct Case {
    uint8_t c, m, y, k;
    uint16_t red, green, blue;
  };
  // The rows fit subtracting min(c, m, y, 255 - k) from each of c, m and y. In the first row that
  // minimum is the 50 of y, giving 150, 50 and 0. In the second it is 255 - 100 = 155, giving 95,
  // 85 and 75. Each result is then multiplied by 256.
  const Case cases[] = {
      {200, 100, 50, 30, 150 * 256, 50 * 256, 0},
      {250, 240, 230, 100, 95 * 256, 85 * 256, 75 * 256},
      {255, 255, 255, 255, 65280, 65280, 65280},
      {0, 0, 0, 0, 0, 0, 0},
  };
  // The casts to int make a failure print numbers; a uint8_t would be written as a character.
  for (const Case& c : cases)
    EXPECT_TRUE(ColorsEqual(CmykToColor(c.c, c.m, c.y, c.k), MakeColor(c.red, c.green, c.blue, AlphaOpaque)))
        << int(c.c) << " " << int(c.m) << " " << int(c.y) << " " << int(c.k);
}

// 255 widens to 65280 and 0 to 0: the sample lands in the high byte. Grey
// white stays white in both speed modes.
TEST(JpegReader, WidensSamplesBy256) {
  for (int components : {1, 3})
    for (JpegSpeed speed : {JpegSpeed::Accurate, JpegSpeed::Fast})
      for (uint8_t value : {uint8_t{0}, uint8_t{255}}) {
        CompressOptions options;
        options.inputSpace = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
        // At quality 100 the quantization steps are all 1, so a flat black or white block comes
        // back exact and one pixel can stand for the whole image.
        options.quality = 100;
        const Bytes file = CompressWithLibjpeg(FlatSamples(16, 16, components, value), options);
        JpegReader reader;
        reader.SetSpeedMode(speed);
        MemoryImage image;
        ReadJpeg(reader, file, image);
        const uint16_t channel = value == 255 ? 65280 : 0;
        EXPECT_TRUE(ColorsEqual(image.GetColor(7, 9), MakeColor(channel, channel, channel, AlphaOpaque)))
            << components << " components, sample " << int(value);
      }
}

struct LayoutCase {
  const char* name;
  RawImageDescription layout;
  // Whether a store of this layout is expected to offer a DirectLayout.
  bool direct;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class JpegReaderRasterLayout : public ::testing::TestWithParam<LayoutCase> {};

// Decoding into a raster store writes the same bytes as the per-pixel path
// (the fast paths switched off), whether the store takes the byte path or not.
TEST_P(JpegReaderRasterLayout, WritesTheBytesOfPerPixelStores) {
  const LayoutCase& c = GetParam();
  for (int components : {1, 3, 4}) {
    CompressOptions options;
    options.inputSpace = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    const Bytes file = CompressWithLibjpeg(SyntheticSamples(kWidth, kHeight, components), options);
    // Each call builds its own reader and store, so the two decodes compared below share no state.
    const auto decode = [&] {
      JpegReader reader;
      RasterImage decoded;
      decoded.SetDescription(c.layout);
      ReadJpeg(reader, file, decoded);
      return RasterBytes(decoded);
    };
    RasterImage store;
    store.SetDescription(WithSize(c.layout, kWidth, kHeight));
    // Pins down which layouts offer direct access. The byte comparison alone would still pass if a
    // layout silently lost it, since both decodes would then store pixel by pixel.
    EXPECT_EQ(store.DirectLayout() != nullptr, c.direct);
    EXPECT_EQ(decode(), WithFastPathsOff(decode)) << components << " components";
  }
}

// Four layouts with direct access and three without. Sizes of 0 x 0 are enough here, because the
// test sets the size it needs with WithSize and decoding sizes the other store.
INSTANTIATE_TEST_SUITE_P(
    Layouts, JpegReaderRasterLayout,
    ::testing::Values(LayoutCase{"Device", DeviceDescription(0, 0), true}, LayoutCase{"BGR24", Desc24BGR, true},
                      LayoutCase{"BGRA32", Desc32BGRA, true},
                      LayoutCase{"BGR24In32", Bgr24In32(), true},
                      LayoutCase{"Bitmap32NoAlpha", BitmapDescription(0, 0, 32, false), false},
                      LayoutCase{"BGR15", BitmapDescription(0, 0, 16, false), false},
                      LayoutCase{"Gray8", BitmapDescription(0, 0, 8, false), false}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Streams without the start-of-image marker are refused before the library
// sees them, and the image is left as it was.
TEST(JpegReader, RefusesStreamsWithoutStartOfImage) {
  // Nothing at all, half a marker, another format's signature, and the marker's two bytes in the
  // wrong order.
  const Bytes cases[] = {{}, {0xFF}, {'G', 'I', 'F', '8', '9', 'a'}, {0xD8, 0xFF, 0xE0}};
  for (const Bytes& bytes : cases) {
    JpegReader reader;
    // A size and a white pixel that a decode would replace, so that both can be checked for being
    // untouched after the refusal.
    MemoryImage image(2, 1);
    image.SetColor(1, 0, ColorWhite);
    MemoryStream stream = StreamOf(bytes);
    try {
      reader.ReadImage(&stream, image);
      ADD_FAILURE() << "no exception for " << bytes.size() << " bytes";
    } catch (const ImageException& e) {
      EXPECT_EQ(e.Message(), "Wrong image format");
    }
    EXPECT_EQ(image.Width(), 2);
    EXPECT_TRUE(ColorsEqual(image.GetColor(1, 0), ColorWhite));
  }
}

// Library failures are plain Exceptions with the codec's one message.
TEST(JpegReader, LibraryFailuresRaiseJpegError) {
  const Bytes goodFile = CompressWithLibjpeg(SyntheticSamples(8, 8, 3));
  Bytes tablesOnly = {0xFF, 0xD8, 0xFF, 0xD9};
  Bytes garbage = {0xFF, 0xD8, 0x12, 0x34, 0x56, 0x78, 0x9A};
  // All four begin with FF D8 and so get past the format check; the failure has to come from the
  // library. They are a bare start marker, a file that ends without a picture, bytes that form no
  // marker, and a good file altered to a precision of 12.
  const Bytes cases[] = {{0xFF, 0xD8}, tablesOnly, garbage, WithPrecision(goodFile, 12)};
  for (const Bytes& bytes : cases) {
    JpegReader reader;
    MemoryImage image;
    MemoryStream stream = StreamOf(bytes);
    try {
      reader.ReadImage(&stream, image);
      ADD_FAILURE() << "no exception for " << bytes.size() << " bytes";
    } catch (const ImageException& e) {
      ADD_FAILURE() << "ImageException " << e.Message();
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "JPEG error");
    }
  }
}

// A file of two components has no colour space the reader converts.
TEST(JpegReader, RefusesUnknownColorSpace) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(8, 8, 2), CompressOptions{.inputSpace = JCS_UNKNOWN});
  JpegReader reader;
  MemoryImage image;
  EXPECT_EQ(MessageOf([&] { ReadJpeg(reader, file, image); }), "JPEG error");
  // The width still being 0 shows that the refusal comes before the image is sized.
  EXPECT_EQ(image.Width(), 0);
}

TEST(JpegReader, TruncatedFileDecodesToItsFullSize) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(64, 64, 3));
  const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(file.size() * 2 / 3));
  const Samples expected = DecompressWithLibjpeg(file);
  JpegReader reader;
  reader.SetSpeedMode(JpegSpeed::Accurate);
  MemoryImage image;
  ReadJpeg(reader, cut, image);
  EXPECT_EQ(image.Width(), 64);
  EXPECT_EQ(image.Height(), 64);
  // Only a pixel of the first row is compared with the whole file's decode: its data lies well
  // before the cut at two thirds, while rows after the cut have no data of their own.
  EXPECT_TRUE(ColorsEqual(image.GetColor(5, 0), ExpectedColor(expected, 5, 0)));
}

// The reader decodes a memory stream from its first byte, but checks the
// marker at the stream's position.
TEST(JpegReader, DecodesMemoryStreamsFromTheirFirstByte) {
  const Samples samples = SyntheticSamples(kWidth, kHeight, 3);
  // A comment marker first puts FF D8 at bytes 10 and 11 of the file.
  const Bytes file = CompressWithLibjpeg(samples, CompressOptions{.jfifHeader = false, .comment = {0, 0, 0, 0, 0xFF, 0xD8}});
  // The start marker takes bytes 0 and 1, the comment marker 2 and 3, its length 4 and 5. The
  // comment's four zeros then fill 6 to 9 and its FF D8 lands on 10 and 11. A JFIF header would
  // come in between, hence jfifHeader = false.
  ASSERT_EQ(file[10], 0xFF);
  ASSERT_EQ(file[11], 0xD8);
  JpegReader reader;
  MemoryImage fromStart;
  ReadJpeg(reader, file, fromStart);

  MemoryStream stream = StreamOf(file);
  stream.SetPosition(10);
  MemoryImage fromTen;
  reader.ReadImage(&stream, fromTen);
  ASSERT_EQ(fromTen.Width(), kWidth);
  EXPECT_TRUE(ColorsEqual(fromTen.GetColor(20, 20), fromStart.GetColor(20, 20)));

  const Bytes plain = CompressWithLibjpeg(samples);
  MemoryStream other = StreamOf(plain);
  other.SetPosition(10);
  // This file does start with the marker but has none at byte 10, and the check looks only at the
  // position.
  EXPECT_EQ(MessageOf([&] { reader.ReadImage(&other, fromTen); }), "Wrong image format");
}

// A memory stream ends at the end of the 4096-byte block that held the
// end-of-image marker; any other stream is read to its end.
TEST(JpegReader, LeavesTheStreamWhereTheSourceStopped) {
  constexpr int64_t kBlock = 4096;
  Bytes file = CompressWithLibjpeg(SyntheticSamples(160, 120, 3));
  ASSERT_GT(file.size(), 2 * kBlock);
  // Rounds the offset of the last byte up to the end of its block. A file of 10000 bytes would
  // give 9999 / 4096 = 2, so 2 * 4096 + 4096 = 12288. The assertion below makes sure that both
  // bytes of the end marker lie in that block.
  const int64_t blockEnd = (static_cast<int64_t>(file.size()) - 1) / kBlock * kBlock + kBlock;
  ASSERT_EQ((file.size() - 2) / kBlock, (file.size() - 1) / kBlock) << "end marker across a block boundary";
  Bytes withTrailer = file;
  // Three more blocks of filler guarantee that the block with the end marker is full and that more
  // data follows, so stopping there differs from reading to the end.
  withTrailer.resize(file.size() + 3 * kBlock, 0x55);

  JpegReader reader;
  MemoryImage fromMemory;
  MemoryStream memory = StreamOf(withTrailer);
  reader.ReadImage(&memory, fromMemory);
  EXPECT_EQ(memory.Position(), blockEnd);

  MemoryStream exact = StreamOf(file);
  reader.ReadImage(&exact, fromMemory);
  // Without a trailer the last block is short, and the position stops at the file's end instead of
  // the rounded value.
  EXPECT_EQ(exact.Position(), static_cast<int64_t>(file.size()));

  PlainStream plain(withTrailer);
  MemoryImage fromPlain;
  reader.ReadImage(&plain, fromPlain);
  EXPECT_EQ(plain.Position(), static_cast<int64_t>(withTrailer.size()));
  ASSERT_EQ(fromPlain.Width(), fromMemory.Width());
  EXPECT_TRUE(ColorsEqual(fromPlain.GetColor(50, 40), fromMemory.GetColor(50, 40)));
}

struct ScaleCase {
  int width, height;
  int32_t minimumWidth, minimumHeight;
  // The scale set before reading, and the one that ScaleDown() reports afterwards.
  JpegScale preset;
  JpegScale chosen;
  int outWidth, outHeight;
};

TEST(JpegReader, ScalesDownFromTheMinimums) {
  // The strongest reduction that keeps both sides at or above their minimums is chosen: 300 halves
  // to 150, but a quarter would be 75, below 100. At 100 x 100 even a half is too small, so Full
  // stays. If either minimum is 0 nothing is chosen and the preset stands, as the last two rows
  // show.
  const ScaleCase cases[] = {
      {1000, 800, 100, 100, JpegScale::Full, JpegScale::Eighth, 125, 100},
      {300, 300, 100, 100, JpegScale::Full, JpegScale::Half, 150, 150},
      {100, 100, 100, 100, JpegScale::Full, JpegScale::Full, 100, 100},
      {400, 400, 0, 100, JpegScale::Quarter, JpegScale::Quarter, 100, 100},
      {400, 400, 100, 0, JpegScale::Full, JpegScale::Full, 400, 400},
  };
  for (const ScaleCase& c : cases) {
    const Bytes file = CompressWithLibjpeg(FlatSamples(c.width, c.height, 1, 128), CompressOptions{.inputSpace = JCS_GRAYSCALE});
    JpegReader reader;
    reader.SetMinimumWidth(c.minimumWidth);
    reader.SetMinimumHeight(c.minimumHeight);
    reader.SetScaleDown(c.preset);
    MemoryImage image;
    ReadJpeg(reader, file, image);
    EXPECT_EQ(reader.ScaleDown(), c.chosen) << c.width << "x" << c.height;
    EXPECT_EQ(image.Width(), c.outWidth) << c.width << "x" << c.height;
    EXPECT_EQ(image.Height(), c.outHeight) << c.width << "x" << c.height;
  }
}

TEST(JpegReader, ScaledDecodingMatchesLibjpeg) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(64, 48, 3));
  // The library scales inside the inverse DCT, so the reference is decoded with the same
  // denominator rather than averaged from full-size pixels. 64 x 48 becomes 16 x 12.
  const Samples expected = DecompressWithLibjpeg(file, DecompressOptions{.scaleDenominator = 4});
  JpegReader reader;
  reader.SetSpeedMode(JpegSpeed::Accurate);
  reader.SetScaleDown(JpegScale::Quarter);
  MemoryImage image;
  ReadJpeg(reader, file, image);
  ASSERT_EQ(image.Width(), 16);
  ASSERT_EQ(image.Height(), 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_TRUE(ColorsEqual(image.GetColor(x, y), ExpectedColor(expected, x, y)));
}

TEST(JpegReader, PeeksTheUnscaledSizeFromThePosition) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(kWidth, kHeight, 3));
  Bytes prefixed = {1, 2, 3};
  prefixed.insert(prefixed.end(), file.begin(), file.end());
  JpegReader reader;
  // Set to show that peeking ignores it: the size reported is still 45 x 31.
  reader.SetScaleDown(JpegScale::Half);
  MemoryStream stream = StreamOf(prefixed);
  stream.SetPosition(3);
  const Point size = reader.PeekImageSize(stream);
  EXPECT_EQ(size.x, kWidth);
  EXPECT_EQ(size.y, kHeight);

  // With nothing left to read the answer is -1, -1 and no exception, whereas bytes that are no
  // JPEG raise the library error. Peeking does not report "Wrong image format" as ReadImage does.
  stream.SetPosition(stream.Size());
  const Point none = reader.PeekImageSize(stream);
  EXPECT_EQ(none.x, -1);
  EXPECT_EQ(none.y, -1);

  MemoryStream garbage = StreamOf({0x00, 0x11, 0x22});
  EXPECT_EQ(MessageOf([&] { reader.PeekImageSize(garbage); }), "JPEG error");
}

struct Report {
  ProgressPhase phase;
  int percent;
};

TEST(JpegReader, ReportsStartAndEndAndStopsWhenCancelled) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(16, 16, 3));
  for (bool cancel : {false, true}) {
    std::vector<Report> reports;
    JpegReader reader;
    reader.OnProgress = [&](const void* sender, ProgressPhase phase, uint8_t percent, bool redrawNow, const Rect& rect,
                            const std::string& message, bool& continueFlag) {
      EXPECT_EQ(sender, &reader);
      EXPECT_FALSE(redrawNow);
      EXPECT_EQ(rect.left + rect.top + rect.right + rect.bottom, 0);
      EXPECT_TRUE(message.empty());
      // The flag arrives as true, so a handler that leaves it alone lets the decode go on.
      EXPECT_TRUE(continueFlag);
      reports.push_back({phase, percent});
      if (cancel) continueFlag = false;
    };
    // Differs from the file's 16 x 16, so the width tells whether the image was replaced.
    MemoryImage image(3, 2);
    ReadJpeg(reader, file, image);
    if (cancel) {
      // Cancelling at the first report ends the read without an exception, before the image is
      // resized, and no closing report follows. The count is asserted because reports[0] is read
      // after the branches.
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_EQ(image.Width(), 3);
    } else {
      ASSERT_EQ(reports.size(), 2u);
      EXPECT_EQ(reports[1].phase, ProgressPhase::phaseEnding);
      EXPECT_EQ(reports[1].percent, 100);
      EXPECT_EQ(image.Width(), 16);
    }
    EXPECT_EQ(reports[0].phase, ProgressPhase::phaseStarting);
    EXPECT_EQ(reports[0].percent, 0);
  }
}

// A stream that fails from its second read on: the format check reads
// first, the library next.
class FailingMemoryStream : public MemoryStream {
public:
  size_t Read(void* buffer, size_t count) override {
    // The first call is the format check and passes through; from the second on, the exception is
    // thrown while the library is asking for data.
    if (++reads_ > 1) throw EReadError();
    return MemoryStream::Read(buffer, count);
  }

private:
  // Counts over the whole life of the stream and is not reset by seeking, so one stream serves one
  // decode.
  int reads_ = 0;
};

TEST(JpegReader, StreamFailureInsideTheLibraryRaisesJpegError) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(16, 16, 3));
  FailingMemoryStream stream;
  stream.Assign(file.data(), file.size());
  JpegReader reader;
  MemoryImage image;
  // The EReadError does not come out as itself; the caller sees the codec's own message.
  EXPECT_EQ(MessageOf([&] { reader.ReadImage(&stream, image); }), "JPEG error");
}

TEST(CopyRestOfStream, CopiesFromThePositionToTheEnd) {
  const Bytes bytes = SyntheticSamples(50, 50, 1).data;
  // 2500 bytes read from position 100 leave 2400 to copy, more than any of these start sizes, so
  // the result must not depend on the starting value, not even on 0.
  for (int startSize : {0, 1, 7, 1024}) {
    PlainStream plain(bytes);
    plain.SetPosition(100);
    MemoryStream target;
    CopyRestOfStream(plain, target, startSize);
    EXPECT_EQ(target.Bytes(), Bytes(bytes.begin() + 100, bytes.end())) << startSize;
  }
  MemoryStream memory = StreamOf(bytes);
  memory.SetPosition(100);
  MemoryStream target;
  CopyRestOfStream(memory, target, 0);
  EXPECT_EQ(target.Bytes(), Bytes(bytes.begin() + 100, bytes.end()));
  CopyRestOfStream(memory, target, 0);  // nothing left: nothing added
  EXPECT_EQ(target.Size(), static_cast<int64_t>(bytes.size() - 100));
}

}  // namespace
}  // namespace talvik::testing
