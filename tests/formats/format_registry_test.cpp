// The registry finds each format of the build by its first bytes, its
// extensions and its name, and every format reads back what it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <string>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "tests/support/encoded_rows.h"
#include "tests/support/row_samples.h"

namespace talvik::testing {
namespace {

constexpr int kJxlTolerance = 32;   // JPEG XL at quality 95 (distance 0.55) rings a little more on them
constexpr int kJpegTolerance = 16;  // levels a JPEG (or AVIF) file at quality 95 may move the steep ramps
constexpr int kWebpTolerance = 24;  // the same for a lossy WebP file, whose colour is stored at half resolution

// An AVIF file is known by its file-type box's header and major brand; its
// head only has room for more brands.
constexpr size_t kBrandedHeadBytes = 16;

int LossyTolerance(std::string_view format) {
  if (format == "JPEG") return kJpegTolerance;
  if (format == "WebP") return kWebpTolerance;
  if (format == "AVIF") return kJpegTolerance;
  if (format == "JPEG XL") return kJxlTolerance;
  return 0;
}

TEST(FormatRegistry, EveryFormatKnowsItsOwnFilesAndReadsBackWhatItWrote) {
  const RowLayout layout{19, 11, 3, 1};
  const std::vector<uint8_t> rows = PictureRows(layout);
  EncodeSettings settings;
  settings.quality = 95;
  for (const FormatDescription* format : RegisteredFormats()) {
    if (!format->CanWrite()) continue;  // read-only formats are tested against their libraries' tools
    SCOPED_TRACE(std::string(format->name));
    const std::vector<uint8_t> file = EncodeRows(*format, settings, layout, rows);
    if (!format->CanRead()) {
      // A format this build writes but cannot read is no source.
      EXPECT_EQ(FormatForHead(file), nullptr);
      continue;
    }
    EXPECT_EQ(FormatForHead(file), format);
    // A bare JPEG XL codestream is known by its first two bytes.
    const size_t needed = format->name == "AVIF"                       ? kBrandedHeadBytes
                          : format->name == "JPEG XL" && file[0] == 0xFF ? 2
                                                                        : format->headBytes;
    EXPECT_EQ(FormatForHead(std::span(file).first(needed - 1)), nullptr) << "a head cut short";

    MemoryStream stream;
    stream.Assign(file.data(), file.size());
    const std::unique_ptr<ImageSource> source = format->openSource(stream);
    EXPECT_EQ(source->StoredWidth(), layout.width);
    EXPECT_EQ(source->StoredHeight(), layout.height);
    ASSERT_EQ(source->Layout().channels, 3u);
    ASSERT_EQ(source->Layout().sampleBytes, 1u);
    const std::vector<uint8_t> read = ReadAllRows(*source);
    ASSERT_EQ(read.size(), rows.size());
    const int tolerance = LossyTolerance(format->name);
    for (size_t i = 0; i < rows.size(); ++i) ASSERT_LE(std::abs(read[i] - rows[i]), tolerance) << "sample " << i;
  }
}

TEST(FormatRegistry, FindsFormatsByExtensionAndNameInAnyLetterCase) {
  const struct {
    const char* extension;
    const char* name;
  } cases[] = {{"bmp", "BMP"}, {"PNG", "PNG"}, {"Jpg", "JPEG"}, {"jpeg", "JPEG"}, {"JFIF", "JPEG"}, {"jpe", "JPEG"},
               {"WEBP", "WebP"}, {"gif", "GIF"}, {"TIFF", "TIFF"}, {"jxl", "JPEG XL"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatForExtension(c.extension), FormatNamed(c.name)) << c.extension;
    if (FormatNamed(c.name) != nullptr) {
      EXPECT_EQ(FormatNamed(c.name)->name, c.name);
    }
  }
  EXPECT_EQ(FormatNamed("Png"), FormatNamed("PNG"));
  for (const char* unknown : {"xcf", "", "pngx", "jp", ".png"}) EXPECT_EQ(FormatForExtension(unknown), nullptr) << unknown;
  EXPECT_EQ(FormatNamed("xcf"), nullptr);
  std::string readable;
  std::string writable;
  for (const FormatDescription* format : RegisteredFormats()) {
    if (format->CanRead()) readable += (readable.empty() ? "" : ", ") + std::string(format->name);
    if (format->CanWrite()) writable += (writable.empty() ? "" : ", ") + std::string(format->name);
  }
  EXPECT_EQ(ReadableFormatNames(), readable);
  EXPECT_EQ(WritableFormatNames(), writable);
}

// The window opens the formats the registry gives a picture codec, each
// readable and writable: its decoder tells the header's size once opened,
// before anything is decoded, and decodes what the codec wrote.
TEST(FormatRegistry, PictureCodecsOpenTheHeaderBeforeTheDecode) {
  const std::vector<const FormatDescription*>& pictures = PictureFormats();
  ASSERT_FALSE(pictures.empty());
  size_t listed = 0;
  for (const FormatDescription* format : RegisteredFormats()) {
    const PictureCodec* codec = PictureCodecOf(*format);
    if (codec == nullptr) continue;
    SCOPED_TRACE(std::string(format->name));
    EXPECT_EQ(pictures.at(listed++), format) << "in the registry's order";
    EXPECT_TRUE(format->CanRead() && format->CanWrite());
    RasterImage picture;
    picture.SetDescription(WithSize(Desc24BGR, 13, 7));
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x) picture.SetColor(x, y, MakeColor(x * 4000, y * 9000, 30000));
    MemoryStream file;
    codec->write(file, picture, EncodeSettings{});
    file.SetPosition(0);
    const std::unique_ptr<PictureDecoder> opened = codec->open(file);
    EXPECT_EQ(opened->Width(), 13u);
    EXPECT_EQ(opened->Height(), 7u);
    RasterImage decoded;
    EncodeSettings written;
    std::vector<std::string> warnings;
    opened->Decode(decoded, written, warnings);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(decoded.Width(), 13);
    EXPECT_EQ(decoded.Height(), 7);
  }
  EXPECT_EQ(listed, pictures.size());
}

TEST(FormatRegistry, BytesOfNoKnownFormatHaveNone) {
  for (const std::string& bytes : {std::string("plain text"), std::string(), std::string("B"), std::string("\x89PNG")}) {
    const std::span<const uint8_t> head(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(FormatForHead(head), nullptr) << bytes;
  }
}

}  // namespace
}  // namespace talvik::testing
