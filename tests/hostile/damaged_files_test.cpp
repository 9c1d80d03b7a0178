// Every prefix of each seed file, and every byte of it changed in a fixed set
// of ways, loaded through the picture of its type and, for PNG and JPEG,
// read row by row through the streaming decoder: each read gives an image
// (all its rows) or a reader's refusal, never another exception, and the
// sanitizers see no memory fault on the way.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>

#include "road/file_type.h"
#include "tests/hostile/hostile_files.h"
#include "tools/fuzz/decode_budget.h"
#include "tools/fuzz/png_crc_repair.h"

namespace talvik::testing {
namespace {

class DamagedFile : public ::testing::TestWithParam<SeedFile> {};

std::string OutcomeText(const LoadOutcome& outcome) {
  return outcome.result == LoadResult::Loaded ? "loaded" : outcome.message;
}

TEST_P(DamagedFile, EveryPrefixLoadsOrIsRefused) {
  const SeedFile& seed = GetParam();
  ASSERT_EQ(LoadAs(seed.type, seed.bytes).result, LoadResult::Loaded) << "the seed itself";
  for (size_t length = 0; length < seed.bytes.size(); ++length) {
    const Bytes prefix(seed.bytes.begin(), seed.bytes.begin() + length);
    const LoadOutcome outcome = LoadAs(seed.type, prefix);
    ASSERT_NE(outcome.result, LoadResult::Fault) << length << " bytes: " << OutcomeText(outcome);
    const LoadOutcome streamed = StreamAs(seed.type, prefix, length);
    ASSERT_NE(streamed.result, LoadResult::Fault) << length << " bytes, streamed: " << OutcomeText(streamed);
  }
}

// Each byte is flipped once, in turn in its lowest bit, its highest bit and
// all its bits. PNG chunks get their CRCs made right again, so that the
// damage reaches the decoder. Changes that only declare a larger image which
// every limit admits are left to the size tests: filling it under the
// sanitizers takes long.
TEST_P(DamagedFile, FlippedBytesLoadOrAreRefused) {
  constexpr uint8_t kFlips[] = {0x01, 0x80, 0xFF};
  const SeedFile& seed = GetParam();
  size_t tried = 0;
  for (size_t offset = 0; offset < seed.bytes.size(); ++offset) {
    const uint8_t flip = kFlips[offset % std::size(kFlips)];
    Bytes damaged = seed.bytes;
    damaged[offset] ^= flip;
    if (seed.type == FileType::Png) RepairPngCrcs(damaged.data(), damaged.size());
    if (OverDecodeBudget(FormatOfType(seed.type), damaged.data(), damaged.size())) continue;
    const LoadOutcome outcome = LoadAs(seed.type, damaged);
    ASSERT_NE(outcome.result, LoadResult::Fault)
        << "byte " << offset << " ^ " << int{flip} << ": " << OutcomeText(outcome);
    const LoadOutcome streamed = StreamAs(seed.type, damaged, offset);
    ASSERT_NE(streamed.result, LoadResult::Fault)
        << "byte " << offset << " ^ " << int{flip} << ", streamed: " << OutcomeText(streamed);
    ++tried;
  }
  EXPECT_GT(tried, seed.bytes.size() * 2 / 3);
}

std::string TestName(const ::testing::TestParamInfo<SeedFile>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedFile, ::testing::ValuesIn(FuzzSeedFiles()), TestName);

}  // namespace
}  // namespace talvik::testing
