/*
 * Writes a planned PNG file to a stream in one pass. The constructor emits all that stands before
 * the image data, so a row that fails later leaves those chunks in the stream. WriteRow builds the
 * samples in the data writer's own row buffer, chooses a filter with the previous row at hand and
 * compresses the result. Finish must be the last call, since it drops the data writer that
 * WriteRow uses.
 */
#include "codecs/png/png_planned_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "codecs/png/png_chunk_writer.h"
#include "codecs/png/png_exception.h"
#include "codecs/png/png_metadata_writer.h"
#include "imaging/bits_per_byte.h"

namespace talvik::png {

namespace {

constexpr uint32_t kPaletteEntryBytes = 3;

// Packs a sample of `depth` bits (below 8) into the row, from the high
// bits of each byte down.
void PackSample(uint8_t* samples, uint32_t x, uint8_t depth, uint8_t value) {
  const uint32_t bit = x * depth;
  // The leftmost pixel takes the highest bits. At depth 2, x = 5 starts at bit 10, which is byte 1
  // with a shift of 8 - 2 - 2 = 4, so value 3 adds 0x30.
  const auto shift = static_cast<uint8_t>(kBitsPerByte - depth - bit % kBitsPerByte);
  samples[bit / kBitsPerByte] = static_cast<uint8_t>(samples[bit / kBitsPerByte] | (value << shift));
}

}  // namespace

PngPlannedRows::PngPlannedRows(Stream& out, const RowLayout& input, bool ignoreAlpha, PngCompactPlan plan,
                               const std::vector<MetadataBlock>* metadata)
    : out_(out), input_(input), ignoreAlpha_(ignoreAlpha), plan_(std::move(plan)) {
  header_.Width = input.width;
  header_.Height = input.height;
  header_.BitDepth = plan_.bitDepth;
  header_.ColorType = plan_.colorType;
  const uint64_t bits = uint64_t{input.width} * plan_.BitsPerPixel();
  rowLength_ = static_cast<size_t>((bits + kBitsPerByte - 1) / kBitsPerByte);
  // Filters work on whole bytes: a 4-bit pixel would give 0 here, and PNG counts it as 1.
  pixelBytes_ = static_cast<uint8_t>(std::max<uint32_t>(1, plan_.BitsPerPixel() / kBitsPerByte));
  // The first of two equal colours keeps its index, and an index must fit a byte, so the plan may
  // hold at most 256 entries.
  for (size_t i = 0; i < plan_.palette.size(); ++i) indexes_.emplace(plan_.palette[i], static_cast<uint8_t>(i));
  EmitSignature(out_);
  EmitHeaderChunk(out_, header_);
  EmitColourChunks();
  if (metadata != nullptr) EmitMetadataChunks(out_, *metadata);
  data_.emplace(out_, input.height, rowLength_, pixelBytes_, plan_.zlibLevel, plan_.strategy);
}

void PngPlannedRows::EmitColourChunks() {
  if (plan_.palette.empty()) return;
  std::vector<uint8_t> entries;
  std::vector<uint8_t> alphas;
  for (const ColourKey colour : plan_.palette) {
    entries.insert(entries.end(), {RedOf(colour), GreenOf(colour), BlueOf(colour)});
    // PNG takes entries past the end of tRNS as opaque, so the plan has to put its transparent
    // colours first. Five entries with two transparent give 15 bytes of PLTE and 2 of tRNS.
    if (alphas.size() < plan_.transparentEntries) alphas.push_back(AlphaOf(colour));
  }
  EmitChunk(out_, PngChunkKind::ckPLTE, entries.data(), static_cast<uint32_t>(plan_.palette.size() * kPaletteEntryBytes));
  if (!alphas.empty()) EmitChunk(out_, PngChunkKind::cktRNS, alphas.data(), static_cast<uint32_t>(alphas.size()));
}

uint8_t PngPlannedRows::IndexOf(ColourKey key) {
  const auto found = indexes_.find(key);
  if (found == indexes_.end()) throw PNGImageException("A colour is missing from the planned palette");
  return found->second;
}

void PngPlannedRows::FillSamples(const uint8_t* row, uint8_t* samples) {
  switch (plan_.colorType) {
    case kColorTypePalette:
    case kColorTypeGray: FillPackedSamples(row, samples); return;
    case kColorTypeGrayAlpha: FillGreyAlphaSamples(row, samples); return;
    default: FillColourSamples(row, samples); return;
  }
}

// Palette indexes or grey levels, at 1 to 8 bits a pixel.
void PngPlannedRows::FillPackedSamples(const uint8_t* row, uint8_t* samples) {
  const uint32_t channels = input_.channels;
  const uint8_t depth = plan_.bitDepth;
  const bool indexed = plan_.colorType == kColorTypePalette;
  const uint32_t step = indexed ? 1 : GreyStep(depth);
  // PackSample only sets bits, so whatever the buffer held before must be cleared.
  std::memset(samples, 0, rowLength_);
  ColourKey previous = 0;
  uint8_t value = 0;
  for (uint32_t x = 0; x < input_.width; ++x, row += channels) {
    const ColourKey key = PixelKey(row, channels, ignoreAlpha_);
    // A run of equal pixels reuses the last value without a lookup. The test of x is needed
    // because a first pixel whose key is 0 would match the initial previous and get value 0
    // unlooked.
    if (x == 0 || key != previous) value = indexed ? IndexOf(key) : static_cast<uint8_t>(RedOf(key) / step);
    previous = key;
    if (depth == kBitsPerByte)
      samples[x] = value;
    else
      PackSample(samples, x, depth, value);
  }
}

void PngPlannedRows::FillGreyAlphaSamples(const uint8_t* row, uint8_t* samples) const {
  // The first channel serves as the grey level and the last as alpha: bytes 0 and 3 of RGBA, where
  // green and blue are ignored.
  const uint32_t channels = input_.channels;
  for (uint32_t x = 0; x < input_.width; ++x, row += channels) {
    *samples++ = row[0];
    *samples++ = row[channels - 1];
  }
}

// RGB or RGBA, from rows of the same channels or RGB from RGBA rows.
void PngPlannedRows::FillColourSamples(const uint8_t* row, uint8_t* samples) const {
  const uint32_t channels = input_.channels;
  if (channels == plan_.BitsPerPixel() / kBitsPerByte) {
    std::memcpy(samples, row, rowLength_);
    return;
  }
  // Only the first three bytes of each input pixel are kept, so from RGBA the input moves on by 4
  // and the output by 3.
  for (uint32_t x = 0; x < input_.width; ++x, row += channels, samples += kRgbChannels)
    std::memcpy(samples, row, kRgbChannels);
}

void PngPlannedRows::WriteRow(const uint8_t* row) {
  FillSamples(row, data_->Row());
  data_->CompressRow(
      ChooseFilterForRow(plan_.adaptiveFilters, header_, data_->Row(), data_->PreviousRow(), rowLength_, pixelBytes_));
}

void PngPlannedRows::Finish() {
  // The compressed data has to be completed before IEND, which closes the file.
  data_->Finish();
  data_.reset();
  EmitChunk(out_, PngChunkKind::ckIEND, nullptr, 0);
}

}  // namespace talvik::png
