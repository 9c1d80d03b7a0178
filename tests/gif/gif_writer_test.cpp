// The GIF writer: a picture of 256 colours or fewer comes back exactly
// through giflib, with its one transparent colour at the alpha rule's
// boundary; a photograph gets a dithered palette close to it, the same
// file every time; comments are kept; gifsicle reads the files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include <gif_lib.h>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "tests/support/encoded_rows.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Dereferences the GIF description unchecked, so call it only from GifWriter tests, whose SetUp
// skips builds without a GIF writer.
Bytes Encode(const RowLayout& layout, const Bytes& rows, const EncodeSettings& settings = {}) {
  return EncodeRows(*FormatNamed("GIF"), settings, layout, rows);
}

// The file as giflib reads it: RGBA of the first frame (alpha 0 where its
// transparent colour stands), and its comments.
struct Decoded {
  // `colours` is the size of the global table, padding entries included, not the number of colours
  // the picture uses.
  int width = 0, height = 0, colours = 0;
  Bytes rgba;
  std::vector<std::string> comments;
};

// Handed to giflib as its user data. `at` never passes the file's size, which keeps the
// subtraction in ReadBytes from wrapping.
struct Reading {
  const Bytes* file;
  size_t at = 0;
};

// giflib's input callback. Near the end it hands over only what is left, then 0, and giflib takes
// a short count as a failed read.
int ReadBytes(GifFileType* gif, GifByteType* to, int count) {
  auto* reading = static_cast<Reading*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(count), reading->file->size() - reading->at);
  std::copy_n(reading->file->begin() + static_cast<std::ptrdiff_t>(reading->at), n, to);
  reading->at += n;
  return static_cast<int>(n);
}

// Reads the whole file at once, then turns indices into colours through the global table alone, so
// it suits files whose single frame fills the screen and has no table of its own. All results are
// copied out before the close frees giflib's memory.
Decoded DecodeWithGiflib(const Bytes& file) {
  Reading reading{&file};
  int error = 0;
  GifFileType* gif = DGifOpen(&reading, ReadBytes, &error);
  EXPECT_NE(gif, nullptr);
  Decoded decoded;
  // EXPECT_NE records a failure but goes on, so this return keeps the null handle from being used
  // below.
  if (gif == nullptr) return decoded;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  EXPECT_EQ(gif->ImageCount, 1);
  decoded.width = gif->SWidth;
  decoded.height = gif->SHeight;
  const ColorMapObject* map = gif->SColorMap;
  decoded.colours = map->ColorCount;
  GraphicsControlBlock control{};
  // Without a graphic control in the file this value stands. It is negative, so no index equals it
  // and the whole picture reads as opaque.
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  DGifSavedExtensionToGCB(gif, 0, &control);
  const SavedImage& image = gif->SavedImages[0];
  for (int i = 0; i < decoded.width * decoded.height; ++i) {
    const int index = image.RasterBits[i];
    const GifColorType& c = map->Colors[index];
    decoded.rgba.insert(decoded.rgba.end(), {c.Red, c.Green, c.Blue, uint8_t(index == control.TransparentColor ? 0 : 255)});
  }
  // A comment's blocks after its first follow as continuations.
  bool inComment = false;
  for (int e = 0; e < image.ExtensionBlockCount; ++e) {
    const ExtensionBlock& block = image.ExtensionBlocks[e];
    const std::string text(reinterpret_cast<const char*>(block.Bytes), static_cast<size_t>(block.ByteCount));
    if (block.Function == COMMENT_EXT_FUNC_CODE)
      decoded.comments.push_back(text);
    else if (block.Function == CONTINUE_EXT_FUNC_CODE && inComment)
      decoded.comments.back() += text;
    // Other extensions have continuation blocks too, so the flag holds only through an unbroken
    // run that began with a comment. It also guarantees that `comments` is not empty when a
    // continuation is appended.
    inComment = block.Function == COMMENT_EXT_FUNC_CODE || (inComment && block.Function == CONTINUE_EXT_FUNC_CODE);
  }
  DGifCloseFile(gif, &error);
  return decoded;
}

class GifWriter : public ::testing::Test {
protected:
  // A skip in SetUp keeps the test body from running, so the tests can use the GIF description
  // without checking it.
  void SetUp() override {
    const FormatDescription* gif = FormatNamed("GIF");
    if (gif == nullptr || !gif->CanWrite()) GTEST_SKIP() << "this build writes no GIF files";
  }
};

// 6 colours, and alpha on both sides of half opacity: 127 and below is
// transparent, 128 and above opaque.
TEST_F(GifWriter, AFewColoursComeBackExactlyWithTheirTransparency) {
  const RowLayout layout{37, 23, 4, 1};
  // Alphas 127 and 0 fall below the boundary and share the transparent entry. The four opaque
  // colours and that entry make five, so the table is padded to 8.
  const uint8_t colours[][4] = {{255, 0, 0, 255}, {0, 128, 255, 128}, {9, 9, 9, 127},
                                {250, 250, 0, 255}, {1, 2, 3, 0},    {40, 200, 90, 200}};
  Bytes rows;
  for (uint32_t i = 0; i < layout.width * layout.height; ++i) {
    // Runs of five pixels, moved on by one colour at each new row of 37: pixel 36 takes colour 7 %
    // 6 = 1, and pixel 37 takes (7 + 1) % 6 = 2.
    const uint8_t* c = colours[(i / 5 + i / 37) % 6];
    rows.insert(rows.end(), c, c + 4);
  }
  const Decoded decoded = DecodeWithGiflib(Encode(layout, rows));
  ASSERT_EQ(decoded.width, 37);
  ASSERT_EQ(decoded.height, 23);
  EXPECT_EQ(decoded.colours, 8) << "5 colours and the transparent one, padded to a power of two";
  for (size_t p = 0; p < rows.size() / 4; ++p) {
    const uint8_t* ours = rows.data() + p * 4;
    const uint8_t* theirs = decoded.rgba.data() + p * 4;
    ASSERT_EQ(theirs[3], ours[3] >= 128 ? 255 : 0) << "pixel " << p;
    // A transparent pixel's own colour is lost, as it shares one table entry with the others, so
    // only its alpha is compared.
    if (theirs[3] == 0) continue;
    for (int k = 0; k < 3; ++k) ASSERT_EQ(theirs[k], ours[k]) << "pixel " << p;
  }
}

// Peak signal-to-noise ratio in decibels over the three colour channels; the alpha in `rgba` is
// stepped over. An error of one level in each sample gives about 48. The floor of 1 on the sum
// avoids dividing by zero when the pictures are equal.
double Psnr(const Bytes& rgb, const Bytes& rgba) {
  double squares = 0;
  for (size_t p = 0; p < rgb.size() / 3; ++p)
    for (size_t k = 0; k < 3; ++k) squares += std::pow(double(rgb[p * 3 + k]) - rgba[p * 4 + k], 2);
  return 10 * std::log10(255.0 * 255.0 * double(rgb.size()) / std::max(squares, 1.0));
}

// The first two channels tell each x and y apart, so all 9600 pixels differ in colour and the
// palette has to be a reduced one. The bound of 24 dB allows a root mean square error of about 16
// levels.
TEST_F(GifWriter, APhotographGetsAPaletteCloseToItTheSameEveryTime) {
  const RowLayout layout{120, 80, 3, 1};
  Bytes rows;
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x)
      rows.insert(rows.end(), {uint8_t(x * 2), uint8_t(y * 3), uint8_t((x * y) % 251)});
  for (const int effort : {kFormatsOwnChoice, 0, 9}) {
    SCOPED_TRACE("effort " + std::to_string(effort));
    EncodeSettings settings;
    settings.effort = effort;
    const Bytes file = Encode(layout, rows, settings);
    // Encoding twice catches a palette or dither that depends on anything but the picture and
    // settings.
    EXPECT_EQ(Encode(layout, rows, settings), file);
    const Decoded decoded = DecodeWithGiflib(file);
    EXPECT_EQ(decoded.colours, 256);
    // Dithered: the error is spread as fine noise, which costs PSNR on
    // this picture's hard third channel.
    EXPECT_GT(Psnr(rows, decoded.rgba), 24.0);
  }
}

TEST_F(GifWriter, KeepsComments) {
  // The XMP block sits between the comments to show that leaving it out neither ends the list nor
  // joins its neighbours. The 300 bytes need two blocks, 255 and 45, which DecodeWithGiflib joins
  // again.
  const std::vector<MetadataBlock> blocks = {{MetadataBlock::Kind::Comment, {}, {'h', 'i'}},
                                             {MetadataBlock::Kind::Xmp, {}, {'<', 'x', '/', '>'}},
                                             {MetadataBlock::Kind::Comment, {}, Bytes(300, 'c')}};
  EncodeSettings settings;
  // Only a pointer is stored, so `blocks` must outlive the encoding.
  settings.metadata = &blocks;
  const RowLayout layout{5, 3, 1, 1};
  const Decoded decoded = DecodeWithGiflib(Encode(layout, Bytes(15, 77), settings));
  ASSERT_EQ(decoded.comments.size(), 2u) << "XMP has no place in a GIF file here";
  EXPECT_EQ(decoded.comments[0], "hi");
  EXPECT_EQ(decoded.comments[1], std::string(300, 'c')) << "a comment longer than one block of 255 bytes";
  EXPECT_EQ(decoded.rgba[0], 77);
}

TEST_F(GifWriter, GifsicleReadsTheFile) {
  if (std::system("command -v gifsicle >/dev/null") != 0) GTEST_SKIP() << "gifsicle is not installed";
  const RowLayout layout{31, 17, 4, 1};
  Bytes rows(size_t{31} * 17 * 4);
  // Alpha runs through 0, 127 and 254, so two pixels in three are transparent, which the last
  // check relies on. The colour bytes wrap at 256 and repeat after 64 pixels, so the opaque
  // colours fit in one table.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i % 4 == 3 ? (i / 4 % 3) * 127 : i * 7);
  TempFolder folder;
  const Bytes file = Encode(layout, rows);
  const auto path = folder.Write("result.gif", std::string(file.begin(), file.end()));
  const auto info = folder.Path() / "info.txt";
  // gifsicle's report goes to a file because std::system returns only the exit status.
  ASSERT_EQ(std::system(("gifsicle --info '" + path.string() + "' >'" + info.string() + "'").c_str()), 0);
  const std::string text = ReadFileBytes(info);
  EXPECT_NE(text.find("1 image"), std::string::npos) << text;
  EXPECT_NE(text.find("logical screen 31x17"), std::string::npos) << text;
  EXPECT_NE(text.find("transparent"), std::string::npos) << text;
}

}  // namespace
}  // namespace talvik::testing
