// A small PNG whose zlib stream inflates to a gigabyte of zeros, with corrupt
// data behind them: the reader inflates only the rows the image needs, so it
// never meets the corruption. An image whose rows reach past the zeros meets
// it and is refused with zlib's message, which shows the corruption is real.
#include <gtest/gtest.h>
#include <zlib.h>

#include "road/file_type.h"
#include "tests/hostile/hostile_files.h"

namespace talvik::testing {
namespace {

constexpr size_t kMiB = 1u << 20;
constexpr uint8_t kInvalidDeflateBlock = 0xFF;  // final block of the reserved type 3
constexpr uint8_t kGray = 0;
constexpr uint8_t kBitDepth8 = 8;

Bytes Deflate(z_stream& stream, size_t zeros) {
  const Bytes input(zeros, 0);
  Bytes output(deflateBound(&stream, zeros) + 64);
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
  output.resize(output.size() - stream.avail_out);
  return output;
}

// A zlib stream of mebibytes x 1 MiB of zeros followed by an invalid block. A
// sync-flushed block of zeros only refers back into a window of zeros, so one
// such block repeated stands for any amount of them.
Bytes ZerosThenCorruption(size_t mebibytes) {
  z_stream stream{};
  EXPECT_EQ(deflateInit(&stream, Z_BEST_COMPRESSION), Z_OK);
  Bytes data = Deflate(stream, kMiB);
  const Bytes repeated = Deflate(stream, kMiB);
  deflateEnd(&stream);
  for (size_t i = 1; i < mebibytes; ++i) data.insert(data.end(), repeated.begin(), repeated.end());
  data.push_back(kInvalidDeflateBlock);
  return data;
}

TEST(ZlibBomb, InflationStopsAtTheRowsTheImageNeeds) {
  const Bytes bomb = ZerosThenCorruption(1024);
  ASSERT_LT(bomb.size(), 2 * kMiB);

  const LoadOutcome small = LoadAs(FileType::Png, PngFileOf(16, 16, kBitDepth8, kGray, {PngChunkOf("IDAT", bomb)}));
  EXPECT_EQ(small.result, LoadResult::Loaded) << small.message;

  // 2048 rows of a filter byte and 2048 samples need more than 3 MiB of zeros.
  const LoadOutcome past = LoadAs(FileType::Png, PngFileOf(2048, 2048, kBitDepth8, kGray, {PngChunkOf("IDAT", ZerosThenCorruption(3))}));
  EXPECT_EQ(past.result, LoadResult::Refused);
  EXPECT_EQ(past.message, "data error");
}

}  // namespace
}  // namespace talvik::testing
