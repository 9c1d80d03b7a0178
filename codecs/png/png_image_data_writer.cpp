#include "codecs/png/png_image_data_writer.h"

#include <utility>

#include "codecs/png/png_filters.h"

namespace talvik {

namespace {

constexpr uint8_t kFilterableDepth = 8;
// Deflate adds a few bytes to every block of data it cannot shrink; with the
// frame of the chunks around the data, this covers it.
constexpr uint64_t kDeflateGrowthDivisor = 1000;
constexpr uint64_t kFrameBytes = 1024;

uint64_t MostImageDataBytes(uint32_t rows, size_t rowLength) {
  const uint64_t filtered = uint64_t{rows} * (uint64_t{rowLength} + 1);
  return filtered + filtered / kDeflateGrowthDivisor + kFrameBytes;
}

// Makes room in the stream before the chunk starts at its position.
Stream& WithRoomFor(Stream& stream, uint64_t bytes) {
  stream.Reserve(static_cast<size_t>(static_cast<uint64_t>(stream.Position()) + bytes));
  return stream;
}

}  // namespace

uint8_t ChooseFilterForRow(bool adaptive, const PngHeader& header, const uint8_t* row, const uint8_t* previous,
                           size_t length, uint8_t pixelBytes) {
  const bool filterable = header.ColorType != kColorTypePalette && header.BitDepth >= kFilterableDepth;
  if (!adaptive || !filterable) return png::kFilterNone;
  return png::ChooseAdaptiveFilter(row, previous, length, pixelBytes);
}

PngImageDataWriter::PngImageDataWriter(Stream& stream, uint32_t rows, size_t rowLength, uint8_t pixelBytes,
                                       int zlibLevel, DeflateStrategy strategy)
    : rowLength_(rowLength),
      pixelBytes_(pixelBytes),
      current_(rowLength, 0),
      previous_(rowLength, 0),
      filtered_(rowLength + 1, 0),
      chunk_(WithRoomFor(stream, MostImageDataBytes(rows, rowLength)), PngChunkKind::ckIDAT),
      deflater_(chunk_, zlibLevel, strategy) {}

void PngImageDataWriter::CompressRow(uint8_t filter) {
  filtered_[0] = filter;
  png::FilterRow(filter, current_.data(), previous_.data(), filtered_.data() + 1, rowLength_, pixelBytes_);
  deflater_.Write(filtered_.data(), filtered_.size());
  std::swap(current_, previous_);
}

void PngImageDataWriter::Finish() {
  deflater_.Finish();
  chunk_.End();
}

}  // namespace talvik
