#include "codecs/bmp/dib_bitfields.h"

#include <bit>

#include "imaging/channel_bits.h"

namespace talvik {

namespace {

constexpr uint32_t kValueBits = 32;
constexpr uint32_t kChannelBits = 16;

}  // namespace

uint8_t MaskShift(uint32_t mask) { return static_cast<uint8_t>(std::countr_zero(mask)); }

uint8_t MaskSize(uint32_t mask, uint8_t shift) {
  if (shift >= kValueBits) return 0;
  return static_cast<uint8_t>(std::countr_one(mask >> shift));
}

uint16_t ExpandBitField(uint32_t value, uint32_t mask, uint8_t shift, uint8_t size) {
  if (size == 0) return 0;
  // shift + size never exceeds 32, so the left shift is 0..31; bits of a
  // gapped mask above its lowest run fall off the top.
  const uint32_t top = ((value & mask) << (kValueBits - size - shift)) >> kChannelBits;
  if (size >= kChannelBits) return static_cast<uint16_t>(top);
  return RepeatBits(top >> (kChannelBits - size), size);
}

}  // namespace talvik
