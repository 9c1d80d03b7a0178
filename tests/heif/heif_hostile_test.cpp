#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "imaging/exception.h"
#include "tests/heif/heif_test_support.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

using HeifHostile = HeifEncodedFilesTest;

// Opens the bytes and reads every row: answers "" when that works, the
// message of the reader's refusal otherwise. Any other exception fails the
// test.
std::string LoadOutcome(const HeifBytes& file) {
  try {
    MemoryStream stream;
    auto source = OpenByContent(stream, file);
    // One row at a time: a declared size may be far too large to hold.
    std::vector<uint8_t> row(source->Layout().RowBytes());
    for (uint32_t y = 0; y < source->Layout().height; ++y) source->ReadRow(row.data());
    return "";
  } catch (const ImageException& refusal) {
    return refusal.Message().empty() ? "(empty message)" : refusal.Message();
  }
}

// Small files to damage: made by the library's encoders where it has them,
// else the HEIC fuzz seeds (made by those encoders on a build that has
// them), so that a library that only decodes is tried on damage too.
std::vector<HeifBytes> SmallFiles() {
  if (MissingHeifEncoder().empty())
    return {MakeHeifFile({.width = 20, .height = 12, .alpha = true}),
            MakeHeifFile({.compression = heif_compression_AV1, .width = 20, .height = 12, .alpha = true,
                          .exif = {'M', 'M', 0, 42, 0, 0, 0, 8}})};
  std::vector<HeifBytes> seeds;
  for (const char* name : {"rgb.heic", "alpha_turned.heic"}) {
    const std::string bytes = ReadFileBytes(std::filesystem::path(TALVIK_HEIF_SEEDS_DIR) / name);
    seeds.emplace_back(bytes.begin(), bytes.end());
  }
  return seeds;
}

TEST(HeifDamage, EveryTruncationLoadsOrIsRefused) {
  for (const HeifBytes& file : SmallFiles()) {
    constexpr size_t kEveryByteUpTo = 400;
    constexpr size_t kStepAfter = 7;
    for (size_t size = 0; size < file.size(); size += size < kEveryByteUpTo ? 1 : kStepAfter) {
      const HeifBytes cut(file.begin(), file.begin() + static_cast<ptrdiff_t>(size));
      if (FormatForHead(cut) == nullptr) continue;
      EXPECT_NO_THROW(LoadOutcome(cut)) << size;
    }
    // The coded image cut off is the library's complaint, not an image.
    EXPECT_NE(LoadOutcome(HeifBytes(file.begin(), file.end() - 1)), "");
  }
}

TEST(HeifDamage, FlippedBytesLoadOrAreRefused) {
  constexpr size_t kFlips = 300;
  constexpr size_t kStride = 7919;
  for (const HeifBytes& file : SmallFiles())
    for (size_t i = 0; i < kFlips; ++i) {
      HeifBytes damaged = file;
      damaged[(i * kStride) % damaged.size()] ^= static_cast<uint8_t>(1u << (i % 8));
      damaged[(i * kStride / 3 + 11) % damaged.size()] = static_cast<uint8_t>(i);
      if (FormatForHead(damaged) == nullptr) continue;
      EXPECT_NO_THROW(LoadOutcome(damaged)) << i;
    }
}

void DeclareSize(HeifBytes& file, uint32_t width, uint32_t height) {
  const char kImageSizeBox[] = "ispe";
  // The box's type, its version and flags, then the two sides.
  constexpr size_t kWidthOffset = 8, kHeightOffset = 12;
  // The last one is the primary image's (small images are a grid of tiles
  // before it).
  auto at = std::find_end(file.begin(), file.end(), kImageSizeBox, kImageSizeBox + 4);
  ASSERT_NE(at, file.end());
  for (auto [offset, side] : {std::pair{kWidthOffset, width}, std::pair{kHeightOffset, height}})
    for (size_t b = 0; b < 4; ++b) at[static_cast<ptrdiff_t>(offset + b)] = static_cast<uint8_t>(side >> (24 - 8 * b));
}

// Past the library's own limit it refuses the file; within it, a 16-bit
// decode that would pass the raster limit is refused before decoding.
TEST_F(HeifHostile, DeclaredSizesPastTheLimitsAreRefusedBeforeDecoding) {
  struct {
    int bits;
    uint32_t width, height;
    const char* message;
  } cases[] = {{10, 16000, 16000, "Image too large"},
               {8, 40000, 40000, "HEIF error"},
               {8, 100000, 8, "HEIF error"},
               {8, 8, 0x7FFFFFFF, "HEIF error"}};
  for (const auto& c : cases) {
    HeifBytes file = MakeHeifFile({.width = 20, .height = 12, .bits = c.bits});
    DeclareSize(file, c.width, c.height);
    const std::string outcome = LoadOutcome(file);
    EXPECT_EQ(outcome.rfind(c.message, 0), 0u) << c.width << " x " << c.height << ": " << outcome;
  }
}

TEST_F(HeifHostile, MetadataThatDoesNotParseIsLeftOutWithAWarning) {
  // The EXIF item's offset to its TIFF header points past the item.
  HeifBytes file = MakeHeifFile({.compression = heif_compression_AV1, .exif = {'M', 'M', 0, 42, 0, 0, 0, 8}});
  const uint8_t tiff[] = {'M', 'M', 0, 42};
  auto at = std::search(file.begin(), file.end(), tiff, tiff + 4);
  ASSERT_NE(at, file.end());
  at[-1] = 0x7F;
  MemoryStream stream;
  auto source = OpenByContent(stream, file);
  EXPECT_TRUE(source->Info().metadata.empty());
  EXPECT_EQ(source->Info().warnings.size(), 1u);
}

// A stored thumbnail that does not decode (its coded bytes, the file's
// last, wiped) gives way to the primary image, which does, with a warning;
// before, the source failed though its main image was whole.
TEST_F(HeifHostile, ADamagedThumbnailGivesWayToThePrimaryImage) {
  const HeifBytes plain = MakeHeifFile({.width = 96, .height = 64});
  HeifBytes damaged = MakeHeifFile({.width = 96, .height = 64, .thumbnailSide = 24});
  // The thumbnail's coded bytes end the file; the boxes that describe it
  // take a few dozen of the bytes it adds.
  const size_t added = damaged.size() - plain.size();
  ASSERT_GT(added, 64u);
  std::fill(damaged.end() - static_cast<ptrdiff_t>(added / 2), damaged.end(), uint8_t{0});
  MemoryStream stream;
  auto source = OpenByContent(stream, damaged);
  source->ShrinkWhileDecoding(20, 10);
  EXPECT_EQ(source->Layout().width, 96u);
  const DecodedRows rows = ReadAllRows(*source);
  EXPECT_EQ(rows.layout.width, 96u);
  EXPECT_EQ(source->Info().warnings,
            std::vector<std::string>{"the stored thumbnail is damaged; the main image was decoded instead"});
}

}  // namespace
}  // namespace talvik::testing
