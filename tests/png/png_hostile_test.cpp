// Hostile input: truncations at every length, flipped bytes (with the CRCs
// made right again so the damage reaches the decoder), a zlib bomb and an
// image whose data runs out. Each read either succeeds or raises one of our
// exceptions; the sanitizers catch everything else.
#include <gtest/gtest.h>

#include "codecs/png/png_reader.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"

namespace talvik::testing {
namespace {

enum class Outcome { Decoded, Raised };

// Reads through the raster path the platform uses.
Outcome ReadHostile(const Bytes& file) {
  MemoryStream stream = StreamOf(file);
  RasterImage image;
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  try {
    reader.ReadImage(&stream, image);
  } catch (const Exception&) {
    return Outcome::Raised;
  }
  return Outcome::Decoded;
}

Bytes Rows(uint32_t rowBytes, uint32_t rows) {
  std::vector<Bytes> all(rows, Bytes(rowBytes));
  for (uint32_t y = 0; y < rows; ++y)
    for (uint32_t i = 0; i < rowBytes; ++i) all[y][i] = static_cast<uint8_t>(i * 31 + y * 17);
  return FilteredRows(all, 4);
}

// Small files that go through palettes, transparency, 16-bit samples and Adam7.
std::vector<Bytes> Seeds() {
  std::vector<Bytes> seeds{
      PngFile(Ihdr(4, 3, 8, 3, 1), {Chunk("PLTE", Bytes(24, 0x40)), Chunk("tRNS", {0, 128}),
                                    Chunk("IDAT", Zlib(Bytes(4 * 3 + 12, 1)))}),
      PngFile(Ihdr(3, 2, 16, 2), {Chunk("tRNS", {0, 1, 0, 2, 0, 3}), Chunk("IDAT", Zlib(Rows(18, 2)))}),
      PngFile(Ihdr(9, 2, 1, 0), {Chunk("tEXt", {'a', 0, 'b'}), Chunk("IDAT", Zlib(Rows(2, 2)))}),
      PngFile(Ihdr(2, 2, 16, 4), {Chunk("IDAT", Zlib(Rows(8, 2)))}),
  };
  for (const char* name : {"basn3p02.png", "ibasn0g16.png", "ibasn3p04.png"}) {
    const std::string path = SharedDir() + "/pngsuite/" + name;
    try {
      seeds.push_back(FileBytes(path));
    } catch (const std::exception&) {
    }
  }
  return seeds;
}

TEST(PngHostile, SeedsDecode) {
  for (const Bytes& seed : Seeds()) EXPECT_EQ(ReadHostile(seed), Outcome::Decoded);
}

TEST(PngHostile, EveryPrefixDecodesOrRaises) {
  for (const Bytes& seed : Seeds())
    for (size_t length = 0; length < seed.size(); ++length)
      EXPECT_EQ(ReadHostile(Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length))), Outcome::Raised)
          << "prefix " << length << " of " << seed.size();
}

// Width and height stay as they are: a flip there only declares a larger
// image, which the size tests cover and which takes long to fill.
TEST(PngHostile, FlippedBytesDecodeOrRaise) {
  constexpr size_t kSizeFieldsBegin = 16, kSizeFieldsEnd = 24;
  size_t decoded = 0;
  for (const Bytes& seed : Seeds())
    for (size_t i = PngSignature.size(); i < seed.size(); ++i)
      for (uint8_t mask : {0x01, 0x80, 0xFF}) {
        if (i >= kSizeFieldsBegin && i < kSizeFieldsEnd) continue;
        Bytes file = seed;
        file[i] ^= mask;
        FixCrcs(file);
        if (ReadHostile(file) == Outcome::Decoded) ++decoded;
      }
  EXPECT_GT(decoded, 0u);  // some damage only changes pixels
}

// 16 MiB of zeros behind a 16 x 16 image: inflation stops at the image's rows.
TEST(PngHostile, ZlibBombStopsAtTheImage) {
  const Bytes file = PngFile(Ihdr(16, 16, 8, 0), {Chunk("IDAT", Zlib(Bytes(16u << 20, 0), 9))});
  const auto image = ReadPng(file);
  EXPECT_TRUE(SameColor(image->GetColor(15, 15), ColorBlack));
}

// A large declared image with almost no data: every row is read as zeros.
TEST(PngHostile, LargeImageWithoutDataIsZero) {
  const Bytes file = PngFile(Ihdr(2000, 1500, 1, 0), {Chunk("IDAT", Zlib(Bytes{0, 0xFF}))});
  MemoryStream stream = StreamOf(file);
  RasterImage image;
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, image);
  EXPECT_TRUE(SameColor(image.GetColor(7, 0), ColorWhite));
  EXPECT_TRUE(SameColor(image.GetColor(8, 0), ColorBlack));
  EXPECT_TRUE(SameColor(image.GetColor(1999, 1499), ColorBlack));
}

}  // namespace
}  // namespace talvik::testing
