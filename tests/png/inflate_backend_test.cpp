// The image data's inflate over ISA-L (where the build has it), which hands
// streams it refuses to zlib, gives what zlib alone gives (the fast paths
// off): the same bytes read in rows, and for damaged streams the same
// failure, with zlib's text, raised by the same read.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "codecs/png/zlib_streams.h"
#include "imaging/memory_stream.h"
#include "tests/support/fast_paths_off.h"

namespace talvik::testing {
namespace {

using Bytes = std::vector<uint8_t>;

struct Outcome {
  Bytes delivered;
  std::optional<std::string> failure;
  size_t failedRead = 0;

  bool operator==(const Outcome&) const = default;
};

// Reads the stream in rows of rowBytes until it ends or fails.
Outcome InflateInRows(const Bytes& stream, size_t rowBytes) {
  MemoryStream source;
  source.WriteBuffer(stream.data(), stream.size());
  source.Seek(0, SeekOrigin::Begin);
  Outcome outcome;
  try {
    DecompressionStream inflater(source, [&] { source.Seek(0, SeekOrigin::Begin); });
    Bytes row(rowBytes);
    for (;;) {
      ++outcome.failedRead;
      const size_t got = inflater.Read(row.data(), row.size());
      outcome.delivered.insert(outcome.delivered.end(), row.begin(), row.begin() + static_cast<ptrdiff_t>(got));
      if (got < row.size()) break;
    }
    outcome.failedRead = 0;
  } catch (const EDecompressionError& e) {
    outcome.failure = e.what();
  }
  return outcome;
}

void ExpectSameBothWays(const Bytes& stream, size_t rowBytes) {
  const Outcome fast = InflateInRows(stream, rowBytes);
  const Outcome plain = WithFastPathsOff([&] { return InflateInRows(stream, rowBytes); });
  EXPECT_EQ(fast.failure, plain.failure);
  EXPECT_EQ(fast.failedRead, plain.failedRead);
  EXPECT_EQ(fast.delivered, plain.delivered);
}

// Rows of a picture-like ramp with some noise: 300,000 bytes, several
// deflate blocks, and a run longer than the 16,384-byte input blocks.
Bytes Samples() {
  std::mt19937 random(3);
  Bytes samples(300000);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<uint8_t>(i / 901 + (random() & 7));
  for (size_t i = 100000; i < 140000; ++i) samples[i] = 9;
  return samples;
}

Bytes Compressed(const Bytes& samples, int level) {
  uLongf size = compressBound(samples.size());
  Bytes stream(size);
  EXPECT_EQ(compress2(stream.data(), &size, samples.data(), samples.size(), level), Z_OK);
  stream.resize(size);
  return stream;
}

TEST(InflateBackend, GivesZlibsBytesAndFailures) {
  const Bytes samples = Samples();
  for (const int level : {0, 1, 6, 9}) {
    SCOPED_TRACE(level);
    const Bytes stream = Compressed(samples, level);
    for (const size_t rowBytes : {1u, 901u, 16384u, 300001u}) {
      SCOPED_TRACE(rowBytes);
      ExpectSameBothWays(stream, rowBytes);
      Bytes trailing = stream;
      trailing.insert(trailing.end(), {1, 2, 3});
      ExpectSameBothWays(trailing, rowBytes);
    }
    // Cut short inside the header, the data, and the check.
    for (const size_t cut : {size_t{0}, size_t{1}, size_t{2}, stream.size() / 2, stream.size() - 5, stream.size() - 1}) {
      SCOPED_TRACE(cut);
      ExpectSameBothWays(Bytes(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(cut)), 901);
    }
  }
}

TEST(InflateBackend, RefusesTheHeadersAndChecksZlibRefuses) {
  const Bytes stream = Compressed(Samples(), 6);
  const auto withHeader = [&](uint8_t method, uint8_t flags) {
    Bytes changed = stream;
    changed[0] = method;
    changed[1] = flags;
    return changed;
  };
  // A header check that is not a multiple of 31; a method other than
  // deflate; a window larger than 32 KiB; a preset dictionary, asked for.
  const Bytes cases[] = {withHeader(0x78, 0x9d), withHeader(0x77, 0x1c), withHeader(0x88, 0x98),
                         withHeader(0x78, 0xbb)};
  for (const Bytes& changed : cases) ExpectSameBothWays(changed, 901);
  EXPECT_EQ(InflateInRows(cases[3], 901).failure, std::optional<std::string>("need dictionary"));
  Bytes wrongCheck = stream;
  wrongCheck.back() ^= 1;
  for (const size_t rowBytes : {901u, 300000u, 300001u}) ExpectSameBothWays(wrongCheck, rowBytes);
  EXPECT_EQ(InflateInRows(wrongCheck, 300001).failure, std::optional<std::string>("data error"));
}

// Every byte of a small stream changed in turn, and random changes of a
// larger one: the same outcome each time.
TEST(InflateBackend, DamagedStreamsFailAlike) {
  Bytes small(3000);
  for (size_t i = 0; i < small.size(); ++i) small[i] = static_cast<uint8_t>((i * i) >> 7);
  const Bytes stream = Compressed(small, 9);
  for (size_t at = 0; at < stream.size(); ++at)
    for (const uint8_t flip : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xff}}) {
      SCOPED_TRACE(::testing::Message() << "byte " << at << " ^ " << int{flip});
      Bytes changed = stream;
      changed[at] ^= flip;
      ExpectSameBothWays(changed, 37);
    }
  const Bytes large = Compressed(Samples(), 6);
  std::mt19937 random(11);
  for (int trial = 0; trial < 200; ++trial) {
    Bytes changed = large;
    changed[random() % changed.size()] = static_cast<uint8_t>(random());
    SCOPED_TRACE(trial);
    ExpectSameBothWays(changed, 901);
  }
}

}  // namespace
}  // namespace talvik::testing
