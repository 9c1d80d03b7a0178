/*
 * Reads and writes one channel inside a packed pixel, carrying every value as 16 bits whatever the
 * width of its field. ChooseRawBitsProc turns a pixel size and order into a pair of function
 * pointers, so that the layout is settled once and not again for each sample. A read loads the
 * whole unit holding the pixel, cuts the field out and widens it through ExpandChannel; a write
 * loads the same unit, replaces the field and stores it back, so that neighbouring channels and
 * pixels survive. Nothing here checks the position against the size of the data: that is up to the
 * caller.
 */
#include "imaging/channel_bits.h"

namespace talvik {

namespace {

constexpr uint32_t kChannelBits = 16;
constexpr uint32_t kByteChannelBits = 8;
constexpr uint32_t kTopPatternBits = 3;

// The low byte of a widened 8-bit value: copies of its top three bits from
// bit 7 downwards, the last one cut at bit 0.
uint16_t ByteChannelFill(uint32_t value) {
  // For 0xB4 (10110100) the pattern is 101 and the fill 10110110, so that ExpandChannel gives
  // 0xB4B6; for 0xFF the fill is 0xFF as well.
  const uint32_t pattern = value >> (kByteChannelBits - kTopPatternBits);
  return static_cast<uint16_t>((pattern << 5) | (pattern << 2) | (pattern >> 1));
}

// A 64-bit value may not be shifted by 64, so full width is answered apart.
constexpr uint64_t LowBits(uint32_t n) { return n >= 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1; }

template <int Bytes, bool MsbFirst>
uint64_t LoadUnit(const uint8_t* p) {
  uint64_t unit = 0;
  for (int i = 0; i < Bytes; ++i) {
    const int shift = MsbFirst ? 8 * (Bytes - 1 - i) : 8 * i;
    // Widened before the shift, since a byte promoted to int could not be moved up by 32 bits or
    // more. The bytes 12 34 56 give 0x123456 with MsbFirst and 0x563412 without.
    unit |= static_cast<uint64_t>(p[i]) << shift;
  }
  return unit;
}

template <int Bytes, bool MsbFirst>
void StoreUnit(uint8_t* p, uint64_t unit) {
  for (int i = 0; i < Bytes; ++i) {
    const int shift = MsbFirst ? 8 * (Bytes - 1 - i) : 8 * i;
    p[i] = static_cast<uint8_t>(unit >> shift);
  }
}

uint64_t InsertBits(uint64_t unit, uint32_t precision, uint32_t shift, uint16_t bits, uint32_t unitBits) {
  // A field that starts beyond the unit is left unwritten; this also keeps the shifts below within
  // 64 bits.
  if (precision == 0 || shift >= unitBits) return unit;
  // Narrow fields keep the top bits, cut and not rounded, which exactly undoes ExpandChannel. With
  // precision 6 and shift 5, 0xFFFF becomes 0x3F and fills the mask 0x7E0. Fields wider than 16
  // bits take the value unscaled in their low bits and zeros above.
  const uint64_t value = precision >= 16 ? bits : static_cast<uint64_t>(bits) >> (16 - precision);
  const uint64_t mask = LowBits(precision) << shift;
  return (unit & ~mask) | ((value << shift) & mask);
}

uint16_t ExtractBits(uint64_t unit, uint32_t precision, uint32_t shift, uint32_t unitBits) {
  if (shift >= unitBits) return ExpandChannel(0, precision);
  return ExpandChannel((unit >> shift) & LowBits(precision), precision);
}

template <int Bytes, bool MsbFirst>
uint16_t ReadBytes(const uint8_t* data, const RawImagePosition& position, uint8_t precision, uint8_t shift) {
  return ExtractBits(LoadUnit<Bytes, MsbFirst>(data + position.Byte), precision, shift, 8 * Bytes);
}

template <int Bytes, bool MsbFirst>
void WriteBytes(uint8_t* data, const RawImagePosition& position, uint8_t precision, uint8_t shift, uint16_t bits) {
  uint8_t* p = data + position.Byte;
  StoreUnit<Bytes, MsbFirst>(p, InsertBits(LoadUnit<Bytes, MsbFirst>(p), precision, shift, bits, 8 * Bytes));
}

// Pixels smaller than a byte: bitLowFirst puts the leftmost pixel in the low
// bits, bitHighFirst in the high bits of the byte.
template <int Bits, bool HighFirst>
uint32_t SubByteShift(const RawImagePosition& position, uint8_t shift) {
  // position.Bit counts from the left edge of the byte: a 2-bit pixel at Bit 2 has shift 4 when
  // HighFirst and 2 otherwise. A Bit too large for the pixel size would make the first form
  // negative; it is held at 0.
  const int offset = HighFirst ? 8 - Bits - static_cast<int>(position.Bit) : static_cast<int>(position.Bit);
  return static_cast<uint32_t>(shift + (offset < 0 ? 0 : offset));
}

template <int Bits, bool HighFirst>
uint16_t ReadSubByte(const uint8_t* data, const RawImagePosition& position, uint8_t precision, uint8_t shift) {
  return ExtractBits(data[position.Byte], precision, SubByteShift<Bits, HighFirst>(position, shift), 8);
}

template <int Bits, bool HighFirst>
void WriteSubByte(uint8_t* data, const RawImagePosition& position, uint8_t precision, uint8_t shift, uint16_t bits) {
  uint8_t& byte = data[position.Byte];
  byte = static_cast<uint8_t>(InsertBits(byte, precision, SubByteShift<Bits, HighFirst>(position, shift), bits, 8));
}

uint16_t ReadNothing(const uint8_t*, const RawImagePosition&, uint8_t, uint8_t) { return 0; }
void WriteNothing(uint8_t*, const RawImagePosition&, uint8_t, uint8_t, uint16_t) {}

template <int Bits>
void ChooseSubByte(RawImageBitOrder bitOrder, ReadRawBitsProc& read, WriteRawBitsProc& write) {
  if (bitOrder == RawImageBitOrder::bitHighFirst) {
    read = ReadSubByte<Bits, true>;
    write = WriteSubByte<Bits, true>;
  } else {
    read = ReadSubByte<Bits, false>;
    write = WriteSubByte<Bits, false>;
  }
}

template <int Bytes>
void ChooseBytes(RawImageByteOrder byteOrder, ReadRawBitsProc& read, WriteRawBitsProc& write) {
  if (byteOrder == RawImageByteOrder::byteMSBFirst) {
    read = ReadBytes<Bytes, true>;
    write = WriteBytes<Bytes, true>;
  } else {
    read = ReadBytes<Bytes, false>;
    write = WriteBytes<Bytes, false>;
  }
}

}  // namespace

uint16_t RepeatBits(uint32_t value, uint32_t bits) {
  uint32_t result = 0;
  // Five bits of 22 are placed at 11, 6, 1 and -4, the last as 22 >> 4, giving 0xB5AD. With bits
  // of 0 the loop would never end, hence the early answer in ExpandChannel. Bits of value above
  // the field would run into the neighbouring copy.
  for (int low = static_cast<int>(kChannelBits - bits); low > -static_cast<int>(bits); low -= static_cast<int>(bits))
    result |= low >= 0 ? value << low : value >> -low;
  return static_cast<uint16_t>(result);
}

uint16_t ExpandChannel(uint64_t value, uint32_t bits) {
  if (bits == 0) return 0;
  if (bits >= kChannelBits) return static_cast<uint16_t>(value);
  if (bits == kByteChannelBits)
    return static_cast<uint16_t>((value << kByteChannelBits) | ByteChannelFill(static_cast<uint32_t>(value)));
  return RepeatBits(static_cast<uint32_t>(value), bits);
}

bool ChooseRawBitsProc(uint32_t bitsPerPixel, RawImageByteOrder byteOrder, RawImageBitOrder bitOrder,
                       ReadRawBitsProc& read, WriteRawBitsProc& write) {
  switch (bitsPerPixel) {
    case 1: ChooseSubByte<1>(bitOrder, read, write); return true;
    case 2: ChooseSubByte<2>(bitOrder, read, write); return true;
    case 4: ChooseSubByte<4>(bitOrder, read, write); return true;
    case 8: ChooseBytes<1>(byteOrder, read, write); return true;
    case 16: ChooseBytes<2>(byteOrder, read, write); return true;
    case 24: ChooseBytes<3>(byteOrder, read, write); return true;
    case 32: ChooseBytes<4>(byteOrder, read, write); return true;
    case 48: ChooseBytes<6>(byteOrder, read, write); return true;
    case 64: ChooseBytes<8>(byteOrder, read, write); return true;
    default:
      // Both pointers are set even on failure, so a caller that ignores the answer can still call
      // them; they touch no memory.
      read = ReadNothing;
      write = WriteNothing;
      return false;
  }
}

}  // namespace talvik
