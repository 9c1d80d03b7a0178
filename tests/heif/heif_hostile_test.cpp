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

// Box builders for files made by hand: a box is its size, its type and its
// payload; a full box's payload starts with its version and flags.
HeifBytes Box(const char (&type)[5], const HeifBytes& payload) {
  HeifBytes box;
  const uint32_t size = static_cast<uint32_t>(payload.size() + 8);
  for (int shift = 24; shift >= 0; shift -= 8) box.push_back(static_cast<uint8_t>(size >> shift));
  box.insert(box.end(), type, type + 4);
  box.insert(box.end(), payload.begin(), payload.end());
  return box;
}
HeifBytes FullBox(const char (&type)[5], uint8_t version, HeifBytes payload) {
  payload.insert(payload.begin(), {version, 0, 0, 0});
  return Box(type, payload);
}
HeifBytes Number(uint32_t value, size_t bytes) {
  HeifBytes number;
  for (size_t i = bytes; i-- > 0;) number.push_back(static_cast<uint8_t>(value >> (8 * i)));
  return number;
}
HeifBytes Joined(std::initializer_list<HeifBytes> parts) {
  HeifBytes joined;
  for (const HeifBytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// A file whose primary item 1 is a derived image of type `kind` made of
// item `target` (a 'dimg' reference of 16- or 32-bit IDs); `listed` is
// the type of a second item the file lists as item 2, with the same bytes
// as item 1, or null for none.
HeifBytes DerivedImageFile(const char (&kind)[5], uint32_t target, uint8_t referenceVersion, const char* listed) {
  HeifBytes data;
  if (std::strcmp(kind, "iovl") == 0)
    data = Joined({HeifBytes(10, 0), Number(64, 2), Number(64, 2), Number(0, 4)});  // fill, size, offset
  else if (std::strcmp(kind, "grid") == 0)
    data = Joined({HeifBytes(4, 0), Number(64, 2), Number(64, 2)});  // one tile, 64 x 64
  const auto entry = [](uint16_t id, const char* type) {
    return FullBox("infe", 2, Joined({Number(id, 2), Number(0, 2), HeifBytes(type, type + 4), HeifBytes{0}}));
  };
  const uint16_t items = listed != nullptr ? 2 : 1;
  HeifBytes entries = entry(1, kind);
  if (listed != nullptr) entries = Joined({entries, entry(2, listed)});
  const size_t idBytes = referenceVersion == 0 ? 2 : 4;
  const HeifBytes iref =
      FullBox("iref", referenceVersion, Box("dimg", Joined({Number(1, idBytes), Number(1, 2), Number(target, idBytes)})));
  HeifBytes associations = Number(items, 4);  // each item has the one property, its size
  for (uint16_t id = 1; id <= items; ++id) associations = Joined({associations, Number(id, 2), HeifBytes{1, 0x81}});
  const HeifBytes properties = Box("iprp", Joined({Box("ipco", FullBox("ispe", 0, Joined({Number(64, 4), Number(64, 4)}))),
                                                   FullBox("ipma", 0, associations)}));
  const HeifBytes ftyp = Box("ftyp", Joined({HeifBytes{'h', 'e', 'i', 'c'}, Number(0, 4),
                                             HeifBytes{'m', 'i', 'f', '1', 'h', 'e', 'i', 'c'}}));
  const auto meta = [&](uint32_t dataOffset) {
    HeifBytes locations = Number(items, 2);
    for (uint16_t id = 1; id <= items; ++id)
      locations = Joined({locations, Number(id, 2), Number(0, 2), Number(1, 2), Number(dataOffset, 4),
                          Number(static_cast<uint32_t>(data.size()), 4)});
    return FullBox("meta", 0,
                   Joined({FullBox("hdlr", 0, Joined({Number(0, 4), HeifBytes{'p', 'i', 'c', 't'}, HeifBytes(13, 0)})),
                           FullBox("pitm", 0, Number(1, 2)), FullBox("iinf", 0, Joined({Number(items, 2), entries})),
                           FullBox("iloc", 0, Joined({HeifBytes{0x44, 0}, locations})), iref, properties}));
  };
  const size_t dataOffset = ftyp.size() + meta(0).size() + 8;
  return Joined({ftyp, meta(static_cast<uint32_t>(dataOffset)), Box("mdat", data)});
}

// A grid, an overlay or an identity transform made of an item that is not
// one of the file's images (not listed, or listed as metadata or as a type
// the library does not decode) is refused before decoding: the library
// aborted the process on the overlay and the identity transform. One made
// of an image keeps the library's own refusal of its bytes.
TEST(HeifDerivedImages, MadeOfAnItemThatIsNoImageAreRefused) {
  const auto refused = [](uint32_t item) {
    return "HEIF error: a derived image is made of item " + std::to_string(item) + ", which is not an image of the file";
  };
  EXPECT_EQ(LoadOutcome(DerivedImageFile("iden", 2, 0, nullptr)), refused(2));
  EXPECT_EQ(LoadOutcome(DerivedImageFile("iovl", 2, 0, nullptr)), refused(2));
  EXPECT_EQ(LoadOutcome(DerivedImageFile("grid", 2, 0, nullptr)), refused(2));
  EXPECT_EQ(LoadOutcome(DerivedImageFile("iden", 2, 1, nullptr)), refused(2));
  EXPECT_EQ(LoadOutcome(DerivedImageFile("iden", 0x10002, 1, nullptr)), refused(0x10002));
  EXPECT_EQ(LoadOutcome(DerivedImageFile("iden", 2, 0, "Exif")), refused(2));
  EXPECT_EQ(LoadOutcome(DerivedImageFile("iovl", 2, 0, "zzzz")), refused(2));
  const std::string coded = LoadOutcome(DerivedImageFile("iden", 2, 0, "hvc1"));
  EXPECT_EQ(coded.rfind("HEIF error: ", 0), 0u) << coded;
  EXPECT_NE(coded, refused(2));
}

}  // namespace
}  // namespace talvik::testing
