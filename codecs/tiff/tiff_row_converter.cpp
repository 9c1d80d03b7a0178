/*
 * Converts one row of stored samples to the output layout by the cheapest path that fits. Convert
 * copies the bytes when the stored row already is the output row, looks whole bytes up in
 * packedGrey_ for shallow grey, and otherwise has Unpack widen the samples into samples_ and goes
 * pixel by pixel through Colour, associated alpha, scaling and Store. The constructor picks the
 * path once from the layout, which is held by reference and must outlive the converter and stay
 * unchanged.
 */
#include "codecs/tiff/tiff_row_converter.h"

#include <algorithm>
#include <cstring>

#include "codecs/tiff/tiff_cmyk.h"

namespace talvik {

namespace {

constexpr uint32_t kBitsPerByte = 8;
constexpr uint32_t kMax8 = 0xFF;
constexpr uint32_t kMax16 = 0xFFFF;
constexpr uint32_t kKSample = 3;

// `count` samples of `bits` each, packed from the first bit of `packed`
// (the first sample in the high bits), every `stride`th from `target`.
void UnpackSamples(const uint8_t* packed, uint32_t bits, size_t count, uint16_t* target, size_t stride) {
  if (bits == kBitsPerByte) {
    for (size_t i = 0; i < count; ++i) target[i * stride] = packed[i];
    return;
  }
  if (bits == 2 * kBitsPerByte) {
    // The library has put 16-bit samples in this machine's byte order.
    for (size_t i = 0; i < count; ++i) std::memcpy(&target[i * stride], packed + 2 * i, sizeof(uint16_t));
    return;
  }
  uint64_t bit = 0;
  for (size_t i = 0; i < count; ++i, bit += bits) {
    uint32_t value = 0;
    // Bit by bit, since a sample may cross bytes: at 12 bits the bytes AB CD EF give 0xABC and
    // 0xDEF.
    for (uint32_t b = 0; b < bits; ++b) {
      const uint64_t at = bit + b;
      value = (value << 1) | ((packed[at / kBitsPerByte] >> (kBitsPerByte - 1 - at % kBitsPerByte)) & 1u);
    }
    target[i * stride] = static_cast<uint16_t>(value);
  }
}

}  // namespace

// The member order matters: maxOutput_ is worked out from rows_, so rows_ must be declared before
// it. maxValue_ is the greatest stored sample, 4095 for 12 bits.
TiffRowConverter::TiffRowConverter(const TiffSampleLayout& layout)
    : layout_(layout),
      rows_(TiffRowLayout(layout)),
      maxValue_((uint32_t{1} << layout.bits) - 1),
      maxOutput_(rows_.sampleBytes == 2 ? kMax16 : kMax8),
      samples_(size_t{layout.width} * layout.samplesPerPixel) {
  // Interleaved 8-bit grey or RGB whose samples are the row's, alpha
  // straight and nothing between: the stored row is the row.
  const bool plain = layout.model == TiffColourModel::Grey || layout.model == TiffColourModel::Rgb;
  // A sample beyond the colours and alpha makes samplesPerPixel differ from the output's channels,
  // and such a row must be taken apart.
  copiesBytes_ = plain && layout.bits == kBitsPerByte && !layout.separatePlanes && !layout.alphaAssociated &&
                 layout.samplesPerPixel == rows_.channels;
  const bool grey = layout.model == TiffColourModel::Grey || layout.model == TiffColourModel::GreyWhite0;
  // Only depths that divide a byte: 3, 5, 6 and 7 bits run across bytes.
  const bool dividesByte = layout.bits < kBitsPerByte && kBitsPerByte % layout.bits == 0;
  if (grey && dividesByte && layout.samplesPerPixel == 1) {
    const uint32_t perByte = kBitsPerByte / layout.bits;
    // One entry of perByte levels for each byte value. At 2 bits, byte 0x1B holds 0, 1, 2, 3 and
    // becomes 0, 85, 170, 255, or 255, 170, 85, 0 where white is 0.
    packedGrey_.resize(size_t{256} * perByte);
    for (uint32_t byte = 0; byte < 256; ++byte)
      for (uint32_t i = 0; i < perByte; ++i) {
        const uint32_t stored = (byte >> (kBitsPerByte - layout.bits * (i + 1))) & maxValue_;
        const uint32_t level = layout.model == TiffColourModel::GreyWhite0 ? maxValue_ - stored : stored;
        packedGrey_[byte * perByte + i] = static_cast<uint8_t>((level * kMax8 + maxValue_ / 2) / maxValue_);
      }
  }
}

void TiffRowConverter::ConvertPackedGrey(const uint8_t* packed, uint8_t* row) const {
  const uint32_t perByte = kBitsPerByte / layout_.bits;
  const uint32_t wholeBytes = layout_.width / perByte;
  for (uint32_t b = 0; b < wholeBytes; ++b, row += perByte)
    std::memcpy(row, packedGrey_.data() + size_t{packed[b]} * perByte, perByte);
  // A width that ends inside a byte takes only the first pixels of its entry: at 1 bit, width 10
  // is one whole byte and 2 pixels of the next. Copying the full entry would write past the row.
  const uint32_t rest = layout_.width % perByte;
  if (rest != 0) std::memcpy(row, packedGrey_.data() + size_t{packed[wholeBytes]} * perByte, rest);
}

void TiffRowConverter::Unpack(const TiffRawRows& raw) {
  if (!layout_.separatePlanes) {
    UnpackSamples(raw.Plane(0), layout_.bits, samples_.size(), samples_.data(), 1);
    return;
  }
  for (uint32_t p = 0; p < layout_.samplesPerPixel; ++p)
    UnpackSamples(raw.Plane(p), layout_.bits, layout_.width, samples_.data() + p, layout_.samplesPerPixel);
}

// Colour channel `channel` of the pixel on the stored samples' scale.
uint32_t TiffRowConverter::Colour(const uint16_t* pixel, uint32_t channel) const {
  // Palette pixels do not come here, as Convert looks them up itself; the default is grey with
  // black at 0.
  switch (layout_.model) {
    case TiffColourModel::GreyWhite0: return maxValue_ - pixel[0];
    case TiffColourModel::Rgb: return pixel[channel];
    case TiffColourModel::Cmyk: return CmykToRgbLevel(pixel[channel], pixel[kKSample], maxValue_);
    default: return pixel[0];
  }
}

// index counts samples, not bytes. Wide values are copied as bytes because row need not be aligned
// for 16-bit access.
void TiffRowConverter::Store(uint8_t* row, size_t index, uint32_t value) const {
  if (rows_.sampleBytes == 1) {
    row[index] = static_cast<uint8_t>(value);
  } else {
    const auto wide = static_cast<uint16_t>(value);
    std::memcpy(row + 2 * index, &wide, sizeof wide);
  }
}

void TiffRowConverter::Convert(const TiffRawRows& raw, uint8_t* row) {
  if (copiesBytes_) {
    std::memcpy(row, raw.Plane(0), rows_.RowBytes());
    return;
  }
  if (!packedGrey_.empty()) {
    ConvertPackedGrey(raw.Plane(0), row);
    return;
  }
  Unpack(raw);
  const uint32_t colourChannels = rows_.channels - (rows_.HasAlpha() ? 1 : 0);
  // Rounds to nearest: 2048 of 4095 becomes 32776 of 65535. The largest case, 65535 * 65535 +
  // 32767, still fits in 32 bits; deeper samples would overflow.
  const auto scale = [this](uint32_t value) { return (value * maxOutput_ + maxValue_ / 2) / maxValue_; };
  size_t out = 0;
  for (uint32_t x = 0; x < layout_.width; ++x) {
    const uint16_t* pixel = samples_.data() + size_t{x} * layout_.samplesPerPixel;
    const uint32_t alpha = rows_.HasAlpha() ? pixel[layout_.alphaSample] : maxValue_;
    if (layout_.model == TiffColourModel::Palette) {
      // The palette has 2^bits entries, so no stored index can pass its end. Its levels are
      // already 8-bit and skip the scaling, which suits the one-byte samples that palette rows
      // have.
      const uint8_t* entry = layout_.palette.data() + size_t{pixel[0]} * kRgbChannels;
      for (uint32_t c = 0; c < colourChannels; ++c) Store(row, out++, entry[c]);
    } else {
      for (uint32_t c = 0; c < colourChannels; ++c) {
        uint32_t value = Colour(pixel, c);
        // Associated colours are at most alpha; a file that breaks that
        // is held to full.
        if (layout_.alphaAssociated)
          value = alpha == 0 ? 0 : std::min(maxValue_, (value * maxValue_ + alpha / 2) / alpha);
        Store(row, out++, scale(value));
      }
    }
    if (rows_.HasAlpha()) Store(row, out++, scale(alpha));
  }
}

}  // namespace talvik
