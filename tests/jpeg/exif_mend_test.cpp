// Mending hostile EXIF blocks for a new picture: the stored thumbnail
// unlinked, the orientation set upright, and nothing outside the block read
// or written. Each case's bytes are copied into a buffer of exactly their
// size, so that an access past the block is a fault the sanitizer build
// reports.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "imaging/exif_block.h"
#include "tests/support/jpeg_fixtures.h"

namespace talvik::testing {
namespace {

constexpr ExifEntry kWidthEntry{0x0100, kExifLong, 1, 640};

// The TIFF bytes of an APP1 payload (without "Exif\0\0").
Bytes Tiff(const Bytes& payload) { return Bytes(payload.begin() + kExifTiffStart, payload.end()); }

// Offsets inside the TIFF bytes.
constexpr size_t kDirectory = kExifDirectoryStart - kExifTiffStart;
size_t NextOffsetAt(size_t entries) { return kDirectory + 2 + entries * 12; }
size_t ValueAt(size_t entry) { return kDirectory + 2 + entry * 12 + 8; }

Bytes Patched(Bytes bytes, size_t offset, std::initializer_list<uint8_t> patch) {
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

// The block as mended in a buffer of its exact size; nothing when it was
// found malformed (and then it must be unchanged).
std::optional<Bytes> MendedExactly(const Bytes& block, bool resetOrientation) {
  auto exact = std::make_unique<uint8_t[]>(block.size());
  std::copy(block.begin(), block.end(), exact.get());
  const ExifMend mend = MendExifBlock({exact.get(), block.size()}, resetOrientation);
  Bytes after(exact.get(), exact.get() + block.size());
  if (mend == ExifMend::Malformed) {
    EXPECT_EQ(after, block) << "a malformed block is left as it was";
    return std::nullopt;
  }
  return after;
}

struct MendCase {
  const char* name;
  Bytes block;
  bool resetOrientation;
  std::optional<Bytes> mended;  // nothing: found malformed
};

void PrintTo(const MendCase& c, std::ostream* os) { *os << c.name; }

std::vector<MendCase> MendCases() {
  // IFD0 links to IFD1 (here: back to IFD0 itself, a loop the walk must not follow).
  const auto linked = [](bool bigEndian, std::vector<ExifEntry> entries) {
    const Bytes tiff = Tiff(ExifPayload(bigEndian, entries));
    return Patched(tiff, NextOffsetAt(entries.size()) + (bigEndian ? 3 : 0), {static_cast<uint8_t>(kDirectory)});
  };
  const ExifEntry rotate{kExifOrientationTag, kExifShort, 1, 6};
  const Bytes little = linked(false, {kWidthEntry, rotate});
  const Bytes big = linked(true, {rotate});
  const Bytes twice = linked(false, {rotate, rotate});
  const Bytes longType = linked(false, {{kExifOrientationTag, kExifLong, 1, 6}});
  return {
      {"LittleEndianUnlinkedAndUpright", little, true,
       Tiff(ExifPayload(false, {kWidthEntry, {kExifOrientationTag, kExifShort, 1, 1}}))},
      {"BigEndianUnlinkedAndUpright", big, true, Tiff(ExifOrientationPayload(1, true))},
      {"OrientationKeptWhenNotTurned", little, false, Tiff(ExifPayload(false, {kWidthEntry, rotate}))},
      {"EveryOrientationEntryUpright", twice, true,
       Tiff(ExifPayload(false, {{kExifOrientationTag, kExifShort, 1, 1}, {kExifOrientationTag, kExifShort, 1, 1}}))},
      {"OrientationOfAnotherTypeLeftAlone", longType, true, Tiff(ExifPayload(false, {{kExifOrientationTag, kExifLong, 1, 6}}))},
      {"Empty", {}, true, std::nullopt},
      {"UnknownByteOrder", Patched(little, 0, {'I', 'M'}), true, std::nullopt},
      {"Not42", Patched(little, 2, {43}), true, std::nullopt},
      {"DirectoryPastTheEnd", Patched(little, 4, {0xF0}), true, std::nullopt},
      {"DirectoryOffsetNear4G", Patched(little, 4, {0xFE, 0xFF, 0xFF, 0xFF}), true, std::nullopt},
      {"EntryCountPastTheEnd", Patched(little, kDirectory, {0xFF, 0xFF}), true, std::nullopt},
      {"NextOffsetCutOff", Bytes(little.begin(), little.end() - 1), true, std::nullopt},
  };
}

class ExifMendCase : public ::testing::TestWithParam<MendCase> {};

TEST_P(ExifMendCase, MendsInPlaceOrLeavesAMalformedBlockAlone) {
  const MendCase& c = GetParam();
  EXPECT_EQ(MendedExactly(c.block, c.resetOrientation), c.mended);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ExifMendCase, ::testing::ValuesIn(MendCases()),
                         [](const ::testing::TestParamInfo<MendCase>& info) { return std::string(info.param.name); });

// Every prefix of a linked block: malformed until the whole first directory
// is there, mended from then on; the orientation reads 1 until its value is
// whole.
TEST(ExifMend, EveryPrefixIsMalformedUntilTheDirectoryIsWhole) {
  Bytes block = Tiff(ExifOrientationPayload(8));
  block[NextOffsetAt(1)] = static_cast<uint8_t>(kDirectory);
  for (size_t length = 0; length <= block.size(); ++length) {
    const Bytes prefix(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(length));
    const std::optional<Bytes> mended = MendedExactly(prefix, true);
    EXPECT_EQ(mended.has_value(), length == block.size()) << length << " bytes";
    EXPECT_EQ(ExifBlockOrientation(prefix), length >= ValueAt(0) + 2 ? 8 : 1) << length << " bytes";
  }
  EXPECT_EQ(ExifBlockOrientation(*MendedExactly(block, true)), 1);
}

}  // namespace
}  // namespace talvik::testing
