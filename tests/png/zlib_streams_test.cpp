// The zlib stream wrappers against zlib's one-shot functions, and the CRC
// and chunk names against their definitions.
#include <gtest/gtest.h>

#include <ostream>

#include <zlib.h>

#include "codecs/png/png_constants.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/memory_stream.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/stream_of.h"

namespace talvik::testing {
namespace {

// The shift binds tighter than the xor, so each byte is the low byte of ((i * 7919) >> 5) ^ i. For
// i = 1 that is 247 ^ 1 = 246. The bytes depend on the index alone, so each run sees the same
// data.
Bytes Pattern(size_t size) {
  Bytes data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>((i * 7919) >> 5 ^ i);
  return data;
}

class ZlibRoundTrip : public ::testing::TestWithParam<size_t> {};

// Each wrapper is paired with zlib itself rather than with the other wrapper, so matching mistakes
// in the two cannot cancel out.
TEST_P(ZlibRoundTrip, CompressesForZlibAndInflatesZlibData) {
  const Bytes data = Pattern(GetParam());
  MemoryStream compressed;
  {
    CompressionStream deflater(compressed, DeflateLevel::dlDefault);
    // Two unequal writes show that state carries over between calls: 16384 bytes go in as 5461 and
    // 10923. For sizes 0 and 1 this first write is empty.
    deflater.Write(data.data(), data.size() / 3);
    deflater.Write(data.data() + data.size() / 3, data.size() - data.size() / 3);
    deflater.Finish();
  }
  // The spare byte keeps the buffer non-empty for size 0 and leaves room for one byte too many,
  // which the comparison would then reveal.
  Bytes unpacked(data.size() + 1);
  uLongf size = unpacked.size();
  ASSERT_EQ(uncompress(unpacked.data(), &size, compressed.Memory(), static_cast<uLong>(compressed.Size())), Z_OK);
  unpacked.resize(size);
  EXPECT_EQ(unpacked, data);

  MemoryStream source = StreamOf(Zlib(data, 9));
  DecompressionStream inflater(source);
  // Asking for ten bytes more than exist makes the reader meet the end of the stream, which must
  // give a short count and not an error.
  Bytes read(data.size() + 10);
  EXPECT_EQ(inflater.Read(read.data(), read.size()), data.size());
  EXPECT_TRUE(inflater.Ended());
  read.resize(data.size());
  EXPECT_EQ(read, data);
  EXPECT_EQ(inflater.Read(read.data(), 1), 0u);
}

// The middle sizes lie one below, at and one above 16 KiB; 0 covers a stream without content.
INSTANTIATE_TEST_SUITE_P(Sizes, ZlibRoundTrip, ::testing::Values(0, 1, 16383, 16384, 16385, 200000));

// A small read of a highly compressed stream pulls one input block, not the
// whole stream: what a hostile file can make us inflate is what we ask for.
TEST(DecompressionStream, InflatesOnlyWhatIsAsked) {
  const Bytes bomb = Zlib(Bytes(16u << 20, 0), 9);
  MemoryStream source = StreamOf(bomb);
  DecompressionStream inflater(source);
  // Filled with ones, so the zeros expected below can only come from the read.
  Bytes out(1000, 1);
  EXPECT_EQ(inflater.Read(out.data(), out.size()), out.size());
  EXPECT_EQ(out, Bytes(1000, 0));
  EXPECT_LE(source.Position(), static_cast<int64_t>(kZlibBlockSize));
  EXPECT_FALSE(inflater.Ended());
}

// The name labels the case in listings; the message must match the exception's text exactly.
struct ZlibFailure {
  const char* name;
  Bytes data;
  std::string message;
};

// Test parameters print as their name in test listings.
void PrintTo(const ZlibFailure& c, std::ostream* out) { *out << c.name; }


class DecompressionFailure : public ::testing::TestWithParam<ZlibFailure> {};

TEST_P(DecompressionFailure, RaisesZlibsText) {
  MemoryStream source = StreamOf(GetParam().data);
  DecompressionStream inflater(source);
  Bytes out(100);
  try {
    inflater.Read(out.data(), out.size());
    FAIL() << "no error";
  } catch (const EDecompressionError& e) {
    EXPECT_EQ(e.Message(), GetParam().message);
  }
}

// A zlib stream ends in a four-byte checksum, so cutting eight bytes also removes the last four of
// the deflate data. The test asks for 100 bytes, more than the 50 packed, and so must run into the
// gap.
Bytes Truncated() {
  Bytes z = Zlib(Pattern(50));
  z.resize(z.size() - 8);
  return z;
}

// The header's two bytes, read as a big-endian number, must divide by 31: 0x7800 leaves 30, while
// 0x78BB = 997 x 31 passes and has the dictionary flag 0x20 set.
INSTANTIATE_TEST_SUITE_P(Streams, DecompressionFailure,
                         ::testing::Values(ZlibFailure{"BadHeader", Bytes{0x78, 0x00, 1, 2, 3}, "data error"},
                                           ZlibFailure{"Truncated", Truncated(), "buffer error"},
                                           ZlibFailure{"Empty", Bytes{}, "buffer error"},
                                           ZlibFailure{"PresetDictionary", Bytes{0x78, 0xBB, 0, 0, 0, 1, 3, 0},
                                                       "need dictionary"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngCrc, MatchesZlibCrc32) {
  const Bytes data = Pattern(1000);
  const PngChunkCode code{'I', 'D', 'A', 'T'};
  // The CRC runs over the chunk code and then the data, so the one-shot reference needs both in
  // one buffer.
  Bytes all(code.begin(), code.end());
  all.insert(all.end(), data.begin(), data.end());
  EXPECT_EQ(PngCrc(code, data.data(), data.size()), crc32(0, all.data(), static_cast<uInt>(all.size())));
  EXPECT_EQ(PngCrc(PngChunkCode{'I', 'E', 'N', 'D'}, nullptr, 0), 0xAE426082u);
}

// A name's position in the array must equal its enumerator's value, from 0 for IHDR to 19 for
// sPLT, so reordering the enumeration fails here.
TEST(PngChunkNames, NumberTheKnownCodesAndCompareCase) {
  const char* names[] = {"IHDR", "cHRM", "gAMA", "sBIT", "PLTE", "bKGD", "hIST", "tRNS", "oFFs", "pHYs",
                         "IDAT", "tIME", "sCAL", "tEXt", "zTXt", "IEND", "sRGB", "iCCP", "iTXt", "sPLT"};
  for (size_t i = 0; i < std::size(names); ++i) {
    const PngChunkCode code{static_cast<uint8_t>(names[i][0]), static_cast<uint8_t>(names[i][1]),
                            static_cast<uint8_t>(names[i][2]), static_cast<uint8_t>(names[i][3])};
    EXPECT_EQ(static_cast<size_t>(ChunkKindOf(code)), i) << names[i];
  }
  EXPECT_EQ(ChunkKindOf(PngChunkCode{'i', 'H', 'D', 'R'}), PngChunkKind::ckUnknown);
}

}  // namespace
}  // namespace talvik::testing
