// What a BMP or PNG load allocates beside the raster it fills stays within a
// fixed working memory, however wide the declared rows and however large the
// file: rows are converted in pieces, and the file's chunks are never copied
// whole.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <ostream>

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/little_endian.h"
#include "imaging/memory_stream.h"
#include "imaging/size_limits.h"
#include "platform/pixel_format.h"
#include "platform/stretch_draw.h"
#include "road/file_type.h"
#include "tests/support/fast_paths_off.h"
#include "tests/hostile/allocation_watch.h"
#include "tests/hostile/hostile_files.h"

namespace talvik::testing {
namespace {

constexpr uint8_t kGray = 0;
constexpr uint8_t kRgba = 6;
constexpr uint16_t kAlphaBitCount = 32;
// What the load of a small image may allocate besides its raster.
constexpr uint64_t kSmallImageWorkingBytes = 1u << 20;
constexpr size_t kExtraFileBytes = 32u << 20;

// A bitmap header declaring width x 1 pixels of 32 bits, and only as many
// bytes after it as a file needs for that many pixels (one for every
// kMostHeldPixelsPerFileByte): the pixels past its end read as zero.
Bytes Bmp32Declaring(uint32_t width) {
  const size_t headers = bmp::kFileHeaderSize + bmp::kInfoHeaderSize;
  Bytes file(std::max<size_t>(headers, width / kMostHeldPixelsPerFileByte + 1), 0);
  file[0] = 'B';
  file[1] = 'M';
  uint8_t* info = file.data() + bmp::kFileHeaderSize;
  bmp::WriteLE32(info, bmp::kInfoHeaderSize);
  bmp::WriteLE32(info + bmp::kInfoWidthOffset, width);
  bmp::WriteLE32(info + bmp::kInfoHeightOffset, 1);
  bmp::WriteLE16(info + bmp::kInfoBitCountOffset, kAlphaBitCount);
  return file;
}

Bytes Zlib(const Bytes& raw) {
  Bytes out(compressBound(raw.size()));
  uLongf size = out.size();
  EXPECT_EQ(compress(out.data(), &size, raw.data(), raw.size()), Z_OK);
  out.resize(size);
  return out;
}

// A complete zlib stream that ends at once: every row reads as zeros.
Bytes PngDeclaring(uint32_t width, uint8_t bitDepth, uint8_t colorType) {
  return PngFileOf(width, 1, bitDepth, colorType, {PngChunkOf("IDAT", Zlib({}))});
}

struct Watched {
  AllocationPeak peak;
  uint64_t rasterBytes = 0;
  bool loaded = false;
};

// Loads from a stream made beforehand, so that only the load is watched.
Watched WatchLoad(FileType type, const Bytes& file) {
  MemoryStream stream;
  stream.Assign(file.data(), file.size());
  auto graphic = CreateGraphicForType(type);
  Watched watched;
  watched.peak = WatchAllocations([&] {
    graphic->LoadFromStream(stream);
    watched.loaded = true;
  });
  if (watched.loaded) watched.rasterBytes = graphic->Raster().Raw().DataSize + graphic->Raster().Raw().MaskSize;
  return watched;
}

struct DeclaredCase {
  std::string name;
  FileType type;
  Bytes file;
  bool loads;
};

void PrintTo(const DeclaredCase& c, std::ostream* out) { *out << c.name; }

class WorkingMemory : public ::testing::TestWithParam<DeclaredCase> {};

TEST_P(WorkingMemory, StaysWithinTheBudgetBesideTheRaster) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  const DeclaredCase& c = GetParam();
  const Watched watched = WatchLoad(c.type, c.file);
  EXPECT_EQ(watched.loaded, c.loads);
  EXPECT_LE(watched.peak.totalRise, watched.rasterBytes + kMaxLoadWorkingBytes)
      << "raster " << watched.rasterBytes << " bytes";
}

// Rows of 20 million 32-bit BMP pixels, 40 million 8-bit gray PNG pixels
// (both load) and 9 million 16-bit RGBA PNG pixels, whose row and the one
// before it are more than a reader keeps whole (refused).
INSTANTIATE_TEST_SUITE_P(
    WideRows, WorkingMemory,
    ::testing::Values(DeclaredCase{"Bmp32Bit", FileType::Bmp, Bmp32Declaring(20'000'000), true},
                      DeclaredCase{"PngGray8", FileType::Png, PngDeclaring(40'000'000, 8, kGray), true},
                      DeclaredCase{"PngRgba16", FileType::Png, PngDeclaring(9'000'000, 16, kRgba), false}),
    [](const auto& info) { return info.param.name; });

struct GrownCase {
  const char* name;
  Bytes small;
  Bytes grown;  // the same image with many more bytes in the file
};

// An 8 x 8 gray image, alone and with 32 MiB more: in an ancillary chunk, or
// after the end of the zlib stream inside its IDAT chunk.
std::vector<GrownCase> GrownFiles() {
  const Bytes rows(8 * 9, 0);
  const Bytes data = Zlib(rows);
  Bytes padded = data;
  padded.resize(data.size() + kExtraFileBytes, 0);
  const Bytes small = PngFileOf(8, 8, 8, kGray, {PngChunkOf("IDAT", data)});
  return {{"AncillaryChunk", small,
           PngFileOf(8, 8, 8, kGray, {PngChunkOf("teXt", Bytes(kExtraFileBytes, 0)), PngChunkOf("IDAT", data)})},
          {"ImageDataPastTheZlibStream", small, PngFileOf(8, 8, 8, kGray, {PngChunkOf("IDAT", padded)})}};
}

TEST(WorkingMemory, DoesNotGrowWithTheFile) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  for (const GrownCase& c : GrownFiles()) {
    SCOPED_TRACE(c.name);
    const Watched small = WatchLoad(FileType::Png, c.small);
    const Watched grown = WatchLoad(FileType::Png, c.grown);
    ASSERT_TRUE(small.loaded && grown.loaded);
    EXPECT_LE(grown.peak.totalRise, small.peak.totalRise + kSmallImageWorkingBytes);
  }
}

// Drawing a loaded image of 20 million pixels a row into a small one, and
// changing its pixel format, read its rows in pieces on the per-pixel path:
// beside the rasters they need no more than the pieces' working memory.
TEST(WorkingMemory, DrawingAndConvertingAWideImageReadRowsInPieces) {
  if (!AllocationWatchAvailable()) GTEST_SKIP() << "allocations are watched only in sanitizer builds";
  const Bytes file = Bmp32Declaring(20'000'000);
  MemoryStream stream;
  stream.Assign(file.data(), file.size());
  auto graphic = CreateGraphicForType(FileType::Bmp);
  graphic->LoadFromStream(stream);
  const uint64_t rasterBytes = graphic->Raster().Raw().DataSize;
  RasterImage target;
  target.SetDescription(DescriptionForPixelFormat(PixelFormat::pf24bit, 100, 1));
  WithFastPathsOff([&] {
    const AllocationPeak drawn =
        WatchAllocations([&] { StretchDraw(target, graphic->Raster(), PartialAlpha::OverBlack); });
    EXPECT_LE(drawn.totalRise, kPieceWorkingBytes);
    const AllocationPeak converted = WatchAllocations([&] { graphic->SetPixelFormat(PixelFormat::pf24bit); });
    EXPECT_LE(converted.totalRise, rasterBytes + kPieceWorkingBytes);
  });
}

}  // namespace
}  // namespace talvik::testing
