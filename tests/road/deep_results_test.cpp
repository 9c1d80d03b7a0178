// 16-bit results of the thumbnail road: a 16-bit source keeps every sample
// exactly ("Auto" and --depth 16), in PNG and TIFF, turned upright too; an
// 8-bit source made 16-bit is widened exactly; 16 bits are refused where
// the format or the road has none.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"
#include "imaging/orientation.h"
#include "road/resize_file.h"
#include "tests/support/encoded_rows.h"
#include "tests/support/image_files.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The sides differ, so a picture turned by 90 degrees shows it in its layout alone.
constexpr uint32_t kWidth = 29;
constexpr uint32_t kHeight = 17;

// Samples that use their low byte too.
Bytes Rows(const RowLayout& layout) {
  Bytes rows(layout.RowBytes() * layout.height);
  // 131 is odd, so i * 131 alone would repeat every 256 bytes; i / 7 shifts the pattern, and a
  // misplaced row or sample shows. Byte 1 is 131, byte 2 is 262 - 256 = 6, byte 7 is 917 + 1 cut
  // to 150.
  for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 131 + i / 7);
  // Alpha opaque enough that no colour is lost under it.
  if (layout.HasAlpha())
    for (size_t p = 0; p < rows.size(); p += layout.channels * layout.sampleBytes)
      rows[p + (layout.channels - 1) * layout.sampleBytes + layout.sampleBytes - 1] |= 0x80;
  return rows;
}

// The settings hold only a pointer to the metadata, so the caller's vector has to outlive the
// call; null writes none.
Bytes Encode(const FormatDescription& format, const RowLayout& layout, const Bytes& rows,
             const std::vector<MetadataBlock>* metadata = nullptr) {
  EncodeSettings settings;
  settings.metadata = metadata;
  return EncodeRows(format, settings, layout, rows);
}

// The same-size thumbnail of the file in the format: Lanczos-3 at the same
// size leaves every pixel as it is.
ResizeRequest Request(const fs::path& source, const FormatDescription& format, DepthChoice depth) {
  ResizeRequest request = RequestFor(source, FileType::Png, depth, "0", "0");
  // The request keeps the address, so the format has to outlive it. This and the geometry replace
  // the Png and the "0" sides given above.
  request.outputFormat = &format;
  request.geometry = ParseGeometry("100%");
  request.filter = ResampleFilter::Lanczos3;
  // Some sources are written under a name without an extension ("deep"), which says nothing of
  // their format.
  request.recogniseByContent = true;
  return request;
}

struct Result {
  RowLayout layout;
  Bytes rows;
};

// Makes the result in memory and decodes it with the output format's own reader, so a test sees
// what the file holds. It needs request.outputFormat set.
Result Thumbnail(const ResizeRequest& request) {
  EncodedResult encoded;
  ResizeToMemory(request, encoded);
  encoded.bytes.SetPosition(0);
  const auto source = request.outputFormat->openSource(encoded.bytes);
  // Both are held by value, as the source and the stream it reads end with this function.
  return {source->Layout(), ReadAllRows(*source)};
}

TEST(DeepResults, SixteenBitSourcesKeepEverySample) {
  TempFolder folder;
  for (const char* formatName : {"PNG", "TIFF"}) {
    const FormatDescription* format = FormatNamed(formatName);
    if (format == nullptr || !format->CanWrite()) continue;
    // Two channels are left out: the depth step spreads grey with alpha to four, so the rows could
    // not come back equal.
    for (const uint32_t channels : {1u, 3u, 4u})
      for (const DepthChoice depth : {DepthChoice::Auto, DepthChoice::Depth16}) {
        SCOPED_TRACE(std::string(formatName) + ", " + std::to_string(channels) + " channels, depth " +
                     std::to_string(static_cast<int>(depth)));
        const RowLayout layout{kWidth, kHeight, channels, 2};
        const Bytes rows = Rows(layout);
        const Bytes file = Encode(*format, layout, rows);
        const Result result = Thumbnail(Request(folder.Write("deep", std::string(file.begin(), file.end())), *format, depth));
        EXPECT_EQ(result.layout.channels, channels);
        ASSERT_EQ(result.layout.sampleBytes, 2u);
        EXPECT_EQ(result.rows, rows);
      }
  }
}

TEST(DeepResults, TurnedUprightTheyStillKeepEverySample) {
  TempFolder folder;
  const RowLayout layout{kWidth, kHeight, 3, 2};
  const Bytes rows = Rows(layout);
  // An eXIf chunk saying orientation 6: turned 90 degrees clockwise.
  const std::vector<MetadataBlock> turned = {
      {MetadataBlock::Kind::Exif, {}, {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}}};
  const Bytes file = Encode(*FormatNamed("PNG"), layout, rows, &turned);
  const Result result = Thumbnail(Request(folder.Write("turned.png", std::string(file.begin(), file.end())),
                                          *FormatNamed("PNG"), DepthChoice::Auto));
  // The sides are swapped: 29 x 17 comes back as 17 x 29.
  ASSERT_EQ(result.layout.width, kHeight);
  ASSERT_EQ(result.layout.height, kWidth);
  ASSERT_EQ(result.layout.sampleBytes, 2u);
  // OrientImage is told no target size, so the buffer must already hold the whole turned picture;
  // the assertions above settle that it does: 29 rows of 17 * 3 * 2 bytes, 2958 in all.
  Bytes expected(result.rows.size());
  // The 6 has to match the orientation in the metadata block.
  OrientImage(layout, rows.data(), 6, expected.data());
  EXPECT_EQ(result.rows, expected);
}

TEST(DeepResults, EightBitSourcesAreWidenedExactlyAndDeepOnesNarrowedAt24Bits) {
  TempFolder folder;
  const FormatDescription& png = *FormatNamed("PNG");
  const RowLayout narrow{kWidth, kHeight, 3, 1};
  const Bytes rows = Rows(narrow);
  const Bytes file = Encode(png, narrow, rows);
  const fs::path source = folder.Write("narrow.png", std::string(file.begin(), file.end()));
  const Result widened = Thumbnail(Request(source, png, DepthChoice::Depth16));
  ASSERT_EQ(widened.layout.sampleBytes, 2u);
  for (size_t i = 0; i < rows.size(); ++i) {
    uint16_t sample;
    // Copied out, since a byte buffer may not be read through a uint16_t pointer; the sample is in
    // the host's byte order.
    std::memcpy(&sample, widened.rows.data() + 2 * i, sizeof sample);
    // Times 257 puts the value into both bytes, so the range's ends meet: 0 stays 0, 200 becomes
    // 51400 and 255 becomes 65535.
    ASSERT_EQ(sample, rows[i] * 257) << "sample " << i;
  }
  EXPECT_EQ(Thumbnail(Request(source, png, DepthChoice::Auto)).layout.sampleBytes, 1u) << "Auto keeps 8 bits";

  const RowLayout deep{kWidth, kHeight, 3, 2};
  const Bytes deepRows = Rows(deep);
  const Bytes deepFile = Encode(png, deep, deepRows);
  const Result narrowed = Thumbnail(Request(folder.Write("deep.png", std::string(deepFile.begin(), deepFile.end())),
                                            png, DepthChoice::Depth24));
  ASSERT_EQ(narrowed.layout.sampleBytes, 1u);
  // Narrowing cuts the low byte off and does not round. The first sample has the bytes 0 and 131,
  // low byte first, which is 33536: cut it gives 131, while 33536 / 257 rounded would give 130.
  for (size_t i = 0; i < narrowed.rows.size(); ++i) ASSERT_EQ(narrowed.rows[i], deepRows[2 * i + 1]) << "the high byte";
}

TEST(DeepResults, SixteenBitsAreRefusedWhereTheFormatOrTheRoadHasNone) {
  TempFolder folder;
  const RowLayout layout{kWidth, kHeight, 3, 2};
  const Bytes file = Encode(*FormatNamed("PNG"), layout, Rows(layout));
  const fs::path source = folder.Write("deep.png", std::string(file.begin(), file.end()));
  for (const char* name : {"BMP", "JPEG", "WebP"}) {
    const FormatDescription* format = FormatNamed(name);
    if (format == nullptr) continue;
    try {
      Thumbnail(Request(source, *format, DepthChoice::Depth16));
      // Not FAIL, which would return from the test and leave the remaining formats untried.
      ADD_FAILURE() << name << " took 16-bit samples";
    } catch (const Exception& e) {
      // The text is compared whole, so a refusal for another reason, such as an unreadable source,
      // does not pass for this one.
      EXPECT_EQ(std::string(e.what()), std::string(name) + " holds no 16-bit samples");
    }
  }
  // The window's road has its three depths only.
  ResizeRequest window = RequestFor(source, FileType::Png, DepthChoice::Depth16, "10", "10");
  // Unlike those of Request, this one sets neither an output format nor a geometry, so Thumbnail,
  // which reads through outputFormat, is not used for it.
  window.recogniseByContent = true;
  EncodedResult result;
  try {
    ResizeToMemory(window, result);
    ADD_FAILURE() << "the window's road took 16-bit samples";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Unknown depth");
  }
}

}  // namespace
}  // namespace talvik::testing
