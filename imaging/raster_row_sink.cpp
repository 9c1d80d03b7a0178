/*
 * Turns each incoming row into raster pixels by one of two roads. Rows of 8-bit colour are first
 * offered to the interleaved store; if it declines, or for any other layout, the row is expanded
 * to 16-bit colours and set through the raster. One counter picks the target row, so rows must
 * come in order.
 */
#include "imaging/raster_row_sink.h"

#include <cstring>
#include <stdexcept>

#include "imaging/interleaved_rows.h"
#include "imaging/raw_image_description.h"

namespace talvik {

namespace {

constexpr uint16_t kByteWidening = 257;  // v * 257 repeats an 8-bit sample's byte

uint16_t SampleAt(const uint8_t* samples, size_t index, uint32_t sampleBytes) {
  // 0x80 becomes 0x8080 and 255 becomes 65535, so full scale stays full scale.
  if (sampleBytes == 1) return static_cast<uint16_t>(samples[index] * kByteWidening);
  uint16_t sample;
  std::memcpy(&sample, samples + index * sizeof sample, sizeof sample);
  return sample;
}

void RowColors(const RowLayout& layout, const uint8_t* row, Rgba16* colors) {
  const uint32_t channels = layout.channels;
  const bool grey = channels < kRgbChannels;
  for (uint32_t x = 0; x < layout.width; ++x) {
    const size_t first = size_t{x} * channels;
    Rgba16& c = colors[x];
    c.red = SampleAt(row, first, layout.sampleBytes);
    c.green = grey ? c.red : SampleAt(row, first + 1, layout.sampleBytes);
    c.blue = grey ? c.red : SampleAt(row, first + 2, layout.sampleBytes);
    // Alpha is taken from the last channel: first + 1 with two channels, first + 3 with four.
    c.alpha = layout.HasAlpha() ? SampleAt(row, first + channels - 1, layout.sampleBytes) : AlphaOpaque;
  }
}

}  // namespace

RasterRowSink::RasterRowSink(RasterImage& raster, const RowLayout& layout)
    : raster_(raster), layout_(layout), interleaved_(layout.sampleBytes == 1 && layout.channels >= kRgbChannels) {}

void RasterRowSink::WriteRow(const uint8_t* row) {
  if (nextRow_ >= static_cast<uint32_t>(raster_.Height())) throw std::logic_error("raster row written past the last row");
  const int y = static_cast<int>(nextRow_++);
  if (interleaved_ && StoreInterleavedRow(raster_, y, row, layout_.HasAlpha())) return;
  colors_.resize(layout_.width);
  RowColors(layout_, row, colors_.data());
  raster_.SetRow(y, colors_.data());
}

// The sink looks at the raster's height only when a row is written, so the raster may get its size
// after the sink is built.
CollectedRows::CollectedRows(const RawImageDescription& description, const RowLayout& rows)
    : sink_(raster_, rows) {
  raster_.SetDescription(WithSize(description, rows.width, rows.height));
}

}  // namespace talvik
