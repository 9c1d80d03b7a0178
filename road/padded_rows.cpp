/*
 * Builds a fixed-size result around a smaller picture by streaming rows to the next sink. One
 * background row is prepared up front and repeated above and below the picture. Each picture row
 * is widened to the result's channels and laid into a second buffer that already holds the
 * background at its sides. A count of the rows passed on ties the steps together, so the picture's
 * rows must all be written before Finish.
 */
#include "road/padded_rows.h"

#include <cstring>

namespace talvik {

namespace {

constexpr uint32_t kWideSampleScale = 257;  // 255 * 257 = 65535

// The background's samples in a pixel of the layout.
std::vector<uint8_t> BackgroundPixel(const RowLayout& layout, const Colour8& background) {
  uint16_t samples[4] = {background.red, background.green, background.blue, background.alpha};
  // In a grey layout the second sample is alpha, not green. Red alone can stand for the grey,
  // since PaddedLayout keeps grey only for a grey background.
  if (layout.channels == kGreyChannels || layout.channels == kGreyAlphaChannels) samples[1] = background.alpha;
  std::vector<uint8_t> pixel(size_t{layout.channels} * layout.sampleBytes);
  for (uint32_t c = 0; c < layout.channels; ++c) {
    if (layout.sampleBytes == 1) {
      pixel[c] = static_cast<uint8_t>(samples[c]);
    } else {
      // A level of 128 becomes 32896, and 255 becomes 65535, so both ends of the range are kept.
      const auto wide = static_cast<uint16_t>(samples[c] * kWideSampleScale);
      std::memcpy(pixel.data() + size_t{c} * 2, &wide, 2);
    }
  }
  return pixel;
}

// One pixel of `from` channels into `to` channels of the same samples:
// grey spread into colour, and an opaque alpha added where `from` has none.
template <typename Sample>
void WidenPixel(const Sample* in, uint32_t from, Sample* out, uint32_t to, Sample opaque) {
  const bool greyIn = from < kRgbChannels;
  const bool alphaIn = from == kGreyAlphaChannels || from == kRgbaChannels;
  const Sample alpha = alphaIn ? in[from - 1] : opaque;
  if (to < kRgbChannels) {
    out[0] = in[0];
    if (to == kGreyAlphaChannels) out[1] = alpha;
    return;
  }
  out[0] = in[0];
  out[1] = greyIn ? in[0] : in[1];
  out[2] = greyIn ? in[0] : in[2];
  if (to == kRgbaChannels) out[3] = alpha;
}

template <typename Sample>
void WidenRow(const uint8_t* in, uint32_t from, uint8_t* out, uint32_t to, uint32_t width, Sample opaque) {
  const auto* source = reinterpret_cast<const Sample*>(in);
  auto* target = reinterpret_cast<Sample*>(out);
  for (uint32_t x = 0; x < width; ++x) WidenPixel(source + size_t{x} * from, from, target + size_t{x} * to, to, opaque);
}

}  // namespace

RowLayout PaddedLayout(const RowLayout& picture, uint32_t width, uint32_t height, const Colour8& background) {
  RowLayout padded = picture;
  padded.width = width;
  padded.height = height;
  // Channels are only ever added, which WidenPixel relies on. A grey picture on opaque red becomes
  // RGB, and on a half-transparent grey it becomes grey with alpha.
  const bool colour = picture.channels >= kRgbChannels || !background.IsGrey();
  const bool alpha = picture.HasAlpha() || background.alpha != 255;
  padded.channels = colour ? (alpha ? kRgbaChannels : kRgbChannels) : (alpha ? kGreyAlphaChannels : kGreyChannels);
  return padded;
}

PaddedRows::PaddedRows(const RowLayout& picture, const PixelBox& at, const RowLayout& padded,
                       const Colour8& background, RowSink& next)
    : picture_(picture), padded_(padded), at_(at), next_(next) {
  const std::vector<uint8_t> pixel = BackgroundPixel(padded, background);
  background_.resize(padded.RowBytes());
  for (size_t offset = 0; offset < background_.size(); offset += pixel.size())
    std::memcpy(background_.data() + offset, pixel.data(), pixel.size());
  // The columns beside the picture are filled once here. WriteRow overwrites only the picture's
  // columns, the same ones for each row, so the sides stay background.
  row_ = background_;
}

// upTo is a row number in the result, not a count to add, so a call for a row already reached
// writes nothing.
void PaddedRows::PassBackgroundRows(uint64_t upTo) {
  for (; rowsPassed_ < upTo; ++rowsPassed_) next_.WriteRow(background_.data());
}

void PaddedRows::WriteRow(const uint8_t* row) {
  // Only the first picture row writes anything here. With the picture at y 20, that call passes 20
  // background rows, and later calls find the count already at 20 or more.
  PassBackgroundRows(at_.y);
  const size_t pixelBytes = size_t{padded_.channels} * padded_.sampleBytes;
  uint8_t* into = row_.data() + static_cast<size_t>(at_.x) * pixelBytes;
  if (picture_.sampleBytes == 1)
    WidenRow<uint8_t>(row, picture_.channels, into, padded_.channels, picture_.width, 0xff);
  else
    WidenRow<uint16_t>(row, picture_.channels, into, padded_.channels, picture_.width, 0xffff);
  next_.WriteRow(row_.data());
  ++rowsPassed_;
}

// With a height of 100 and 60 picture rows from y 20, the count stands at 80 and 20 rows remain.
void PaddedRows::Finish() { PassBackgroundRows(padded_.height); }

}  // namespace talvik
