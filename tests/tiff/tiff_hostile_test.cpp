// Damaged and oversized TIFF files: every prefix, flipped bytes and sizes
// past the limits end in rows or in the reader's refusal, never in a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "imaging/exception.h"
#include "tests/support/tiff_fixtures.h"
#include "tests/tiff/tiff_decoded.h"
#include "tools/fuzz/load_contract.h"

namespace talvik::testing {
namespace {

// Empty when the file decodes or is refused; else what went wrong.
std::string FaultOf(const Bytes& bytes) {
  try {
    DecodeTiff(bytes);
  } catch (const std::exception& failure) {
    // A refusal counts as a good outcome and falls through to the empty string. Other standard
    // exceptions come back as their text, which the caller's ASSERT_EQ then prints.
    if (!IsReaderRefusal(failure)) return failure.what();
  }
  return {};
}

// Five small files that lead damage into different decoding work: deflated strips with alpha, LZW
// tiles in separate planes, JPEG, uncompressed YCbCr and a 4-bit palette. They are kept small
// because the test decodes one prefix for every byte of each file.
std::vector<Bytes> DamageSources() {
  TiffShape strips;
  strips.compression = COMPRESSION_ADOBE_DEFLATE;
  strips.alpha = EXTRASAMPLE_UNASSALPHA;
  TiffShape tiles;
  tiles.width = 40;
  tiles.height = 20;
  tiles.tileSide = 16;
  tiles.compression = COMPRESSION_LZW;
  tiles.separatePlanes = true;
  TiffShape jpeg;
  jpeg.width = 24;
  jpeg.height = 16;
  jpeg.photometric = PHOTOMETRIC_YCBCR;
  jpeg.compression = COMPRESSION_JPEG;
  // JPEG strips must hold whole rows of blocks, up to 16 lines with subsampled chroma. Here one
  // strip covers the full height.
  jpeg.rowsPerStrip = 16;
  TiffShape library = jpeg;
  library.compression = COMPRESSION_NONE;
  TiffShape palette;
  palette.photometric = PHOTOMETRIC_PALETTE;
  palette.colourSamples = 1;
  palette.bits = 4;
  return {TiffBytes(strips), TiffBytes(tiles), TiffBytes(jpeg), TiffBytes(library), TiffBytes(palette)};
}

TEST(TiffHostile, EveryPrefixAndFlippedBytesAreReadOrRefused) {
  // The fixed seed makes the same flips on each run, so a failing round can be repeated. The
  // generator is shared by all the files, so changing one source also changes the damage done to
  // those after it.
  std::mt19937 random(21);
  for (const Bytes& file : DamageSources()) {
    // Starts with the empty file and stops one byte short of the whole one.
    for (size_t size = 0; size < file.size(); ++size)
      ASSERT_EQ(FaultOf(Bytes(file.begin(), file.begin() + static_cast<ptrdiff_t>(size))), "") << size;
    for (int round = 0; round < 300; ++round) {
      Bytes damaged = file;
      // Flips one bit at a time, three times, in a fresh copy of the file. Two flips may hit the
      // same bit and cancel out.
      for (int flip = 0; flip < 3; ++flip) damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
      ASSERT_EQ(FaultOf(damaged), "") << round;
    }
  }
}

// A classic little-endian TIFF of one image whose tags are given, its one
// strip or tile of a few bytes after them.
Bytes HandMadeTiff(std::vector<std::pair<uint16_t, uint32_t>> tags) {
  // TIFF requires directory entries in ascending tag order, so callers may list them in any order.
  std::sort(tags.begin(), tags.end());
  constexpr uint16_t kLong = 4;
  constexpr uint32_t kIfdOffset = 8;
  Bytes file = Concat({{'I', 'I', 42, 0}, LE32(kIfdOffset), LE16(static_cast<uint16_t>(tags.size()))});
  // The data follows the 8-byte header, the 2-byte entry count, 12 bytes per entry and the 4-byte
  // link to the next directory. Seven tags put it at 8 + 2 + 84 + 4 = 98.
  const uint32_t dataOffset = kIfdOffset + 2 + 12 * static_cast<uint32_t>(tags.size()) + 4;
  for (const auto& [tag, value] : tags) {
    // The offset is known only here, so the value callers give for these two tags is a
    // placeholder.
    const bool offset = tag == TIFFTAG_STRIPOFFSETS || tag == TIFFTAG_TILEOFFSETS;
    file = Concat({file, LE16(tag), LE16(kLong), LE32(1), LE32(offset ? dataOffset : value)});
  }
  // The zero link ends the chain of directories. The 16 data bytes match the byte counts the
  // callers declare.
  return Concat({file, LE32(0), Bytes(16, 0x55)});
}

TEST(TiffHostile, SizesPastTheLimitsAreRefusedBeforeAnythingIsAllocated) {
  const uint32_t huge = 0x7FFFFFF0;
  // Each header promises far more than its file holds: a tile of 65536 by 65536 one-byte samples
  // is 4 GiB and a strip of 60000 by 60000 is 3.6 GB, while the largest file here, with nine tags,
  // is 138 bytes.
  const struct {
    const char* name;
    std::vector<std::pair<uint16_t, uint32_t>> tags;
  } cases[] = {
      {"rows wider than the working memory",
       {{TIFFTAG_IMAGEWIDTH, huge}, {TIFFTAG_IMAGELENGTH, 1}, {TIFFTAG_BITSPERSAMPLE, 8},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK}, {TIFFTAG_STRIPOFFSETS, 0}, {TIFFTAG_ROWSPERSTRIP, 1},
        {TIFFTAG_STRIPBYTECOUNTS, 16}}},
      {"tiles larger than the working memory",
       {{TIFFTAG_IMAGEWIDTH, 16}, {TIFFTAG_IMAGELENGTH, 16}, {TIFFTAG_BITSPERSAMPLE, 8},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK}, {TIFFTAG_TILEWIDTH, 65536}, {TIFFTAG_TILELENGTH, 65536},
        {TIFFTAG_TILEOFFSETS, 0}, {TIFFTAG_TILEBYTECOUNTS, 16}}},
      {"a band of strips larger than the working memory",
       {{TIFFTAG_IMAGEWIDTH, 60000}, {TIFFTAG_IMAGELENGTH, 60000}, {TIFFTAG_BITSPERSAMPLE, 8},
        {TIFFTAG_SAMPLESPERPIXEL, 1}, {TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK}, {TIFFTAG_STRIPOFFSETS, 0}, {TIFFTAG_ROWSPERSTRIP, 60000},
        {TIFFTAG_STRIPBYTECOUNTS, 16}}},
      {"far more pixels than the file's bytes can give",
       {{TIFFTAG_IMAGEWIDTH, 60000}, {TIFFTAG_IMAGELENGTH, 60000}, {TIFFTAG_BITSPERSAMPLE, 8},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK}, {TIFFTAG_STRIPOFFSETS, 0}, {TIFFTAG_ROWSPERSTRIP, 1},
        {TIFFTAG_STRIPBYTECOUNTS, 16}}},
      {"library colours of rows wider than the working memory",
       {{TIFFTAG_IMAGEWIDTH, huge}, {TIFFTAG_IMAGELENGTH, 1}, {TIFFTAG_BITSPERSAMPLE, 8},
        {TIFFTAG_SAMPLESPERPIXEL, 3}, {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_CIELAB}, {TIFFTAG_STRIPOFFSETS, 0},
        {TIFFTAG_ROWSPERSTRIP, 1}, {TIFFTAG_STRIPBYTECOUNTS, 16}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      DecodeTiff(HandMadeTiff(c.tags));
      ADD_FAILURE() << "decoded";
    } catch (const ImageException& refusal) {
      // The refusal must name the size as its reason. An exception of another type, such as
      // std::bad_alloc, is not caught here and fails the test.
      EXPECT_NE(std::string(refusal.what()).find("too large"), std::string::npos) << refusal.what();
    }
  }
}

TEST(TiffHostile, TheLibrarysReasonIsTheMessage) {
  try {
    DecodeTiff(HandMadeTiff({{TIFFTAG_IMAGEWIDTH, 4}, {TIFFTAG_IMAGELENGTH, 4}, {TIFFTAG_BITSPERSAMPLE, 32},
                             {TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP}, {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_SEPARATED},
                             {TIFFTAG_INKSET, 2}, {TIFFTAG_STRIPOFFSETS, 0}, {TIFFTAG_STRIPBYTECOUNTS, 16}}));
    ADD_FAILURE() << "decoded";
  } catch (const ImageException& refusal) {
    // rfind from position 0 can match only at the very start, so this checks the prefix and leaves
    // the library's own wording open.
    EXPECT_EQ(std::string(refusal.what()).rfind("TIFF error: ", 0), 0u) << refusal.what();
  }
}

}  // namespace
}  // namespace talvik::testing
