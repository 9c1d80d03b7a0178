/*
 * Holds 8-bit rows back until the census can settle the file's format, then replays them into the
 * planned file, which takes later rows directly. Start picks the path, and WriteRow and Finish
 * follow whichever of deep_ and file_ is set. Finish empties both, so another image needs a new
 * Start.
 */
#include "codecs/png/png_compact_encoder.h"

#include <algorithm>

#include "codecs/png/png_exception.h"

namespace talvik {

namespace {

constexpr uint32_t kGatherBlockRows = 64;

}  // namespace

PngCompactEncoder::PngCompactEncoder(const EncodeSettings& settings)
    : settings_(settings) {}

void PngCompactEncoder::Start(const EncoderInput& input, Stream& out) {
  deep_.reset();
  if (input.layout.sampleBytes == 2) {
    deep_.emplace(settings_);
    deep_->Start(input, out);
    return;
  }
  if (!IsEncoderLayout(input.layout)) throw PNGImageException("PNG rows must be grey, RGB or RGBA");
  out_ = &out;
  layout_ = input.layout;
  ignoreAlpha_ = layout_.channels == kRgbaChannels && input.opaqueAlpha;
  file_.reset();
  census_.emplace(layout_, ignoreAlpha_);
  out.SetPosition(0);
  out.SetSize(0);
  gathered_.clear();
  gatheredRows_ = 0;
}

void PngCompactEncoder::Gather(const uint8_t* row) {
  const size_t rowBytes = layout_.RowBytes();
  // An image of 150 rows gets blocks reserved for 64, 64 and 22 rows, so appending a row never
  // reallocates its block.
  if (gatheredRows_ % kGatherBlockRows == 0) {
    gathered_.emplace_back();
    gathered_.back().reserve(std::min(kGatherBlockRows, layout_.height - gatheredRows_) * rowBytes);
  }
  gathered_.back().insert(gathered_.back().end(), row, row + rowBytes);
  ++gatheredRows_;
}

void PngCompactEncoder::WriteRow(const uint8_t* row) {
  if (deep_) {
    deep_->WriteRow(row);
    return;
  }
  if (file_) {
    file_->WriteRow(row);
    return;
  }
  census_->Count(row);
  Gather(row);
  const bool alpha = layout_.channels == kRgbaChannels && !ignoreAlpha_;
  // The row that brings the 257th colour is already gathered, so StartFile writes it with the
  // others.
  if (census_->TooManyColours() && !alpha) StartFile();
}

void PngCompactEncoder::StartFile() {
  file_.emplace(*out_, layout_, ignoreAlpha_, png::ChooseCompactPlan(*census_, settings_.pngLevel), settings_.metadata);
  const size_t rowBytes = layout_.RowBytes();
  for (const std::vector<uint8_t>& block : gathered_)
    for (size_t start = 0; start < block.size(); start += rowBytes) file_->WriteRow(block.data() + start);
  gathered_.clear();
  gathered_.shrink_to_fit();
  gatheredRows_ = 0;
}

void PngCompactEncoder::Finish() {
  if (deep_) {
    deep_->Finish();
    deep_.reset();
    return;
  }
  // Rows that never forced an early start are written only now, by a plan drawn from the census of
  // the whole image.
  if (!file_) StartFile();
  file_->Finish();
  file_.reset();
}

}  // namespace talvik
