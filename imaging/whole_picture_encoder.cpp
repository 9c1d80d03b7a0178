/*
 * Collects converted rows in pixels_ and hands them to the subclass's Encode in one call. Start
 * must come first, then exactly height rows, then Finish; filled_ and out_ detect calls out of
 * that order. Start may be called again for another picture.
 */
#include "imaging/whole_picture_encoder.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "imaging/size_limits.h"

namespace talvik {

void WholePictureEncoder::Start(const EncoderInput& input, Stream& out) {
  if (!IsEncoderLayout(input.layout, TakesDeepSamples())) throw std::invalid_argument("rows of a layout no encoder takes");
  input_ = input.layout;
  picture_ = input.layout;
  picture_.channels = PictureChannels(input);
  CheckPicture(picture_);
  // Both checks precede the allocation, so a refused picture costs no buffer and leaves the stream
  // untouched.
  CheckRasterSize(picture_.width, picture_.height, uint64_t{picture_.channels} * picture_.sampleBytes);
  pixels_.assign(picture_.RowBytes() * picture_.height, 0);
  filled_ = 0;
  out_ = &out;
  out.SetPosition(0);
  out.SetSize(0);
}

template <typename Sample>
void WholePictureEncoder::Gather(const Sample* row, Sample* to) const {
  const uint32_t in = input_.channels;
  const uint32_t channels = picture_.channels;
  // Grey with alpha (90, 200) becomes (90, 90, 90, 200) for a four-channel picture; without source
  // alpha the last sample is the type's maximum.
  const bool colourFromGrey = in < kRgbChannels && channels >= kRgbChannels;
  const uint32_t colours = channels >= kRgbChannels ? kRgbChannels : kGreyChannels;
  const bool alphaIn = input_.HasAlpha();
  const bool alphaOut = picture_.HasAlpha();
  for (uint32_t x = 0; x < input_.width; ++x, row += in, to += channels) {
    for (uint32_t c = 0; c < colours; ++c) to[c] = row[colourFromGrey ? 0 : c];
    if (alphaOut) to[colours] = alphaIn ? row[in - 1] : std::numeric_limits<Sample>::max();
  }
}

void WholePictureEncoder::WriteRow(const uint8_t* row) {
  const size_t rowBytes = picture_.RowBytes();
  if (out_ == nullptr || filled_ + rowBytes > pixels_.size()) throw std::logic_error("a row past the picture's last");
  uint8_t* to = pixels_.data() + filled_;
  // Width and sample size were copied from the input, so equal channel counts mean identical row
  // bytes.
  if (input_.channels == picture_.channels) {
    std::memcpy(to, row, rowBytes);
  } else if (picture_.sampleBytes == 2) {
    // 16-bit samples are gathered through arrays of their own, as the rows'
    // bytes need not be aligned for them.
    std::vector<uint16_t> in(size_t{input_.width} * input_.channels);
    std::vector<uint16_t> gathered(rowBytes / sizeof(uint16_t));
    std::memcpy(in.data(), row, input_.RowBytes());
    Gather(in.data(), gathered.data());
    std::memcpy(to, gathered.data(), rowBytes);
  } else {
    Gather(row, to);
  }
  filled_ += rowBytes;
}

void WholePictureEncoder::Finish() {
  if (out_ == nullptr || filled_ != pixels_.size()) throw std::logic_error("a picture finished before its last row");
  Encode(pixels_, picture_, *out_);
  // Swapping with an empty vector releases the memory, which clear() would keep. The null out_
  // then makes further rows raise until the next Start.
  std::vector<uint8_t>().swap(pixels_);
  out_ = nullptr;
}

}  // namespace talvik
