// Walking many small chunks costs what reading the file costs: chunk heads
// and CRCs come from read blocks, with no size query or seek per chunk, on
// the row decoder's road and on the whole-file reader's, each of which walks
// the file once (the image data too), also for an interlaced file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "codecs/png/png_description.h"
#include "codecs/png/png_row_decoder.h"
#include "png_test_support.h"

namespace talvik::testing {
namespace {

// Counts what reaches the stream underneath.
class CountingStream : public Stream {
public:
  explicit CountingStream(MemoryStream& inner) : inner_(inner) {}
  size_t Read(void* buffer, size_t count) override {
    ++reads;
    return inner_.Read(buffer, count);
  }
  size_t Write(const void* buffer, size_t count) override { return inner_.Write(buffer, count); }
  int64_t Seek(int64_t offset, SeekOrigin origin) override {
    ++seeks;
    return inner_.Seek(offset, origin);
  }
  int64_t Size() override {
    ++sizeQueries;
    return inner_.Size();
  }
  void SetSize(int64_t size) override { inner_.SetSize(size); }

  uint64_t reads = 0;
  uint64_t seeks = 0;
  uint64_t sizeQueries = 0;

private:
  MemoryStream& inner_;
};

constexpr uint32_t kChunks = 20'000;
constexpr uint32_t kSide = 16;

std::vector<Bytes> GreyRows() {
  std::vector<Bytes> rows;
  for (uint32_t y = 0; y < kSide; ++y) {
    Bytes row;
    for (uint32_t x = 0; x < kSide; ++x) row.push_back(static_cast<uint8_t>(x * 16 + y));
    rows.push_back(row);
  }
  return rows;
}

// The grey image's data after many empty IDAT chunks, after many unknown
// ancillary chunks, or cut into one-byte IDAT chunks.
Bytes ManyChunks(const std::string& kind) {
  const Bytes data = Zlib(FilteredRows(GreyRows()));
  std::vector<Bytes> middle;
  if (kind == "OneByteImageData") {
    for (uint8_t byte : data) middle.push_back(Chunk("IDAT", {byte}));
  } else {
    for (uint32_t i = 0; i < kChunks; ++i) middle.push_back(Chunk(kind == "EmptyImageData" ? "IDAT" : "zzZz", {}));
    middle.push_back(Chunk("IDAT", data));
  }
  return PngFile(Ihdr(kSide, kSide, 8, 0), middle);
}

// Reads of whole blocks in each pass over the file, a few more for the
// reader's own steps, and no seek or size query that grows with the chunks.
void ExpectFewCalls(const CountingStream& counted, size_t fileBytes, uint64_t passes) {
  constexpr uint64_t kFewCalls = 8;
  EXPECT_LE(counted.reads, passes * (fileBytes / BufferedReadStream::kBlockSize) + kFewCalls);
  EXPECT_LE(counted.seeks, kFewCalls);
  EXPECT_LE(counted.sizeQueries, kFewCalls);
}

class PngChunkWalk : public ::testing::TestWithParam<std::string> {};

TEST_P(PngChunkWalk, RowDecoderReadsWholeBlocks) {
  const Bytes file = ManyChunks(GetParam());
  MemoryStream memory = StreamOf(file);
  CountingStream counted(memory);
  PngRowDecoder decoder(counted);
  Bytes rows;
  for (uint32_t y = 0; y < kSide; ++y) {
    Bytes row(decoder.Layout().RowBytes());
    decoder.ReadRow(row.data());
    rows.insert(rows.end(), row.begin(), row.end());
  }
  Bytes expected;
  for (const Bytes& row : GreyRows()) expected.insert(expected.end(), row.begin(), row.end());
  EXPECT_EQ(rows, expected);
  ExpectFewCalls(counted, file.size(), 1);
}

TEST_P(PngChunkWalk, WholeFileReaderReadsWholeBlocks) {
  const Bytes file = ManyChunks(GetParam());
  MemoryStream memory = StreamOf(file);
  CountingStream counted(memory);
  MemoryImage image;
  PngReader reader;
  reader.ReadImage(&counted, image);
  EXPECT_EQ(image.GetColor(5, 3).red, (5 * 16 + 3) * 257);
  // The reader leaves the stream after IEND.
  EXPECT_EQ(memory.Position(), static_cast<int64_t>(file.size()));
  // It reads the image data as its chunks pass: the file once.
  ExpectFewCalls(counted, file.size(), 1);
}

// An interlaced file's source decodes it whole, going on with the walk the
// row decoder began before the image data: the file is read once.
TEST(PngChunkWalkInterlaced, SourceReadsWholeBlocksOnce) {
  Bytes file = InterlacedGray(kSide, kSide);
  constexpr size_t kSignatureAndHeader = 8 + 25;
  Bytes ancillary;
  for (uint32_t i = 0; i < kChunks; ++i) {
    const Bytes chunk = Chunk("zzZz", {});
    ancillary.insert(ancillary.end(), chunk.begin(), chunk.end());
  }
  file.insert(file.begin() + kSignatureAndHeader, ancillary.begin(), ancillary.end());
  MemoryStream memory = StreamOf(file);
  CountingStream counted(memory);
  const std::unique_ptr<ImageSource> source = PngDescription().openSource(counted);
  EXPECT_TRUE(source->DecodesWhole());
  // The raster's rows, whatever their channels: the first one's high byte.
  const RowLayout layout = source->Layout();
  const size_t pixelBytes = size_t{layout.channels} * layout.sampleBytes;
  for (uint32_t y = 0; y < kSide; ++y) {
    Bytes row(layout.RowBytes());
    source->ReadRow(row.data());
    for (uint32_t x = 0; x < kSide; ++x) {
      uint16_t sample = row[x * pixelBytes];
      if (layout.sampleBytes == 2) std::memcpy(&sample, &row[x * pixelBytes], 2);
      EXPECT_EQ(layout.sampleBytes == 2 ? sample >> 8 : sample, InterlacedGrayLevel(x, y)) << x << ", " << y;
    }
  }
  ExpectFewCalls(counted, file.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Chunks, PngChunkWalk,
                         ::testing::Values("EmptyImageData", "UnknownAncillary", "OneByteImageData"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace talvik::testing
