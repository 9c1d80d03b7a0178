#include "codecs/png/png_compact_encoder.h"

#include "codecs/png/png_exception.h"

namespace talvik {

PngCompactEncoder::PngCompactEncoder(int pngLevel) : pngLevel_(pngLevel) {}

void PngCompactEncoder::Start(const EncoderInput& input, Stream& out) {
  if (!IsEncoderLayout(input.layout)) throw PNGImageException("PNG rows must be 8-bit grey, RGB or RGBA");
  out_ = &out;
  layout_ = input.layout;
  ignoreAlpha_ = layout_.channels == kRgbaChannels && input.opaqueAlpha;
  file_.reset();
  census_.emplace(layout_, ignoreAlpha_);
  out.SetPosition(0);
  out.SetSize(0);
  // Room for every row at once: growing step by step would hold two
  // copies while it moves.
  gathered_.clear();
  gathered_.reserve(static_cast<size_t>(uint64_t{layout_.height} * layout_.RowBytes()));
}

void PngCompactEncoder::WriteRow(const uint8_t* row) {
  if (file_) {
    file_->WriteRow(row);
    return;
  }
  census_->Count(row);
  gathered_.insert(gathered_.end(), row, row + layout_.RowBytes());
  const bool alpha = layout_.channels == kRgbaChannels && !ignoreAlpha_;
  if (census_->TooManyColours() && !alpha) StartFile();
}

void PngCompactEncoder::StartFile() {
  file_.emplace(*out_, layout_, ignoreAlpha_, png::ChooseCompactPlan(*census_, pngLevel_));
  for (size_t start = 0; start < gathered_.size(); start += layout_.RowBytes()) file_->WriteRow(gathered_.data() + start);
  gathered_.clear();
  gathered_.shrink_to_fit();
}

void PngCompactEncoder::Finish() {
  if (!file_) StartFile();
  file_->Finish();
  file_.reset();
}

}  // namespace talvik
