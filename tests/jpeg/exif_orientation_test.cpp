// The EXIF orientation from hostile APP1 payloads. Each case's bytes are
// copied into a buffer of exactly their size, so a read past the block is a
// fault the sanitizer build reports.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "imaging/exif_orientation.h"
#include "tests/support/jpeg_fixtures.h"

namespace talvik::testing {
namespace {

int OrientationOfExactBuffer(const Bytes& payload) {
  auto exact = std::make_unique<uint8_t[]>(payload.size());
  std::copy(payload.begin(), payload.end(), exact.get());
  return ExifOrientation({exact.get(), payload.size()});
}

Bytes Patched(Bytes bytes, size_t offset, std::initializer_list<uint8_t> patch) {
  std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  return bytes;
}

struct ExifCase {
  const char* name;
  Bytes payload;
  int orientation;
};

void PrintTo(const ExifCase& c, std::ostream* os) { *os << c.name; }

constexpr ExifEntry kWidthEntry{0x0100, kExifLong, 1, 640};
constexpr ExifEntry kRotate90{kExifOrientationTag, kExifShort, 1, 6};

std::vector<ExifCase> ExifCases() {
  const Bytes valid = ExifOrientationPayload(6);
  return {
      {"LittleEndian", ExifOrientationPayload(3), 3},
      {"BigEndian", ExifOrientationPayload(8, true), 8},
      {"AfterOtherEntries", ExifPayload(false, {kWidthEntry, kWidthEntry, kRotate90}), 6},
      {"FirstOfTwoWins", ExifPayload(true, {kRotate90, {kExifOrientationTag, kExifShort, 1, 3}}), 6},
      {"NoOrientationEntry", ExifPayload(false, {kWidthEntry}), 1},
      {"EmptyDirectory", ExifPayload(false, {}), 1},
      {"ZeroIsNotAnOrientation", ExifOrientationPayload(0), 1},
      {"NineIsNotAnOrientation", ExifOrientationPayload(9), 1},
      {"LongType", ExifPayload(false, {{kExifOrientationTag, kExifLong, 1, 6}}), 1},
      {"CountOfTwo", ExifPayload(false, {{kExifOrientationTag, kExifShort, 2, 6}}), 1},
      {"NotExif", Patched(valid, 0, {'X'}), 1},
      {"NoTerminatingZero", Patched(valid, 4, {'f', 'f'}), 1},
      {"UnknownByteOrder", Patched(valid, kExifTiffStart, {'I', 'M'}), 1},
      {"Not42", Patched(valid, kExifTiffStart + 2, {43, 0}), 1},
      // The directory offset and the entry count point far past the block;
      // offsets near 2^32 would wrap in 32-bit arithmetic.
      {"DirectoryPastTheEnd", Patched(valid, kExifTiffStart + 4, {0xF0, 0, 0, 0}), 1},
      {"DirectoryAtTheLastByte", Patched(valid, kExifTiffStart + 4, {static_cast<uint8_t>(valid.size() - kExifTiffStart - 1), 0, 0, 0}), 1},
      {"DirectoryOffsetNear4G", Patched(valid, kExifTiffStart + 4, {0xFE, 0xFF, 0xFF, 0xFF}), 1},
      {"CountPastTheEnd", Patched(ExifPayload(false, {kWidthEntry}), kExifDirectoryStart, {0xFF, 0xFF}), 1},
      {"Empty", {}, 1},
  };
}

class ExifOrientationCase : public ::testing::TestWithParam<ExifCase> {};

TEST_P(ExifOrientationCase, ReadsTheTagOrFallsBackToOne) {
  EXPECT_EQ(OrientationOfExactBuffer(GetParam().payload), GetParam().orientation);
}

INSTANTIATE_TEST_SUITE_P(Payloads, ExifOrientationCase, ::testing::ValuesIn(ExifCases()),
                         [](const ::testing::TestParamInfo<ExifCase>& info) { return std::string(info.param.name); });

// Every prefix of a valid block in both byte orders: a block cut before the
// end of the orientation's value reads as 1, and nothing outside is read.
TEST(ExifOrientation, EveryPrefixIsOneUntilTheValueIsWhole) {
  for (bool bigEndian : {false, true}) {
    const Bytes payload = ExifOrientationPayload(7, bigEndian);
    const size_t valueEnd = kExifFirstEntryStart + 10;
    for (size_t length = 0; length <= payload.size(); ++length)
      EXPECT_EQ(OrientationOfExactBuffer(Bytes(payload.begin(), payload.begin() + length)), length >= valueEnd ? 7 : 1)
          << length << " bytes, big-endian " << bigEndian;
  }
}

}  // namespace
}  // namespace talvik::testing
