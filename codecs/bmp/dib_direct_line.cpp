/*
 * Copies plain 24-bit pixels into a store's byte layout and converts between colours and their
 * three stored bytes.
 */
#include "codecs/bmp/dib_direct_line.h"

#include <cstring>

#include "codecs/bmp/dib_line_decoder.h"

namespace talvik {

namespace {

constexpr uint8_t kBgrBitCount = 24;
// A 24-bit pixel is stored blue, green, red: the standard byte order.

bool HasFileOrder(const DirectPixelLayout& layout) {
  return layout.bytesPerPixel == kBgrPixelBytes && HasBgrByteOrder(layout);
}

// True when both bytes are equal, as repetition makes them: 0x1212 passes, 0x1234 does not.
bool IsWidenedByte(uint16_t channel) { return channel == ExpandByte(static_cast<uint8_t>(channel >> 8)); }

}  // namespace

bool IsPlainBgrFile(const DibHeaderInfo& info) { return info.BitCount == kBgrBitCount && info.Encoding == DibEncoding::encRGB; }

Rgba16 BgrColorAt(const uint8_t* line) {
  return MakeColor(ExpandByte(line[kRedByte]), ExpandByte(line[kGreenByte]), ExpandByte(line[kBlueByte]));
}

std::optional<BgrBytes> BgrBytesOf(const Rgba16& key) {
  // Decoded 24-bit pixels are opaque with widened channels, so a key that differs in either way
  // can match none of them.
  if (key.alpha != AlphaOpaque || !IsWidenedByte(key.red) || !IsWidenedByte(key.green) || !IsWidenedByte(key.blue))
    return std::nullopt;
  BgrBytes bytes{};
  bytes[kBlueByte] = static_cast<uint8_t>(key.blue >> 8);
  bytes[kGreenByte] = static_cast<uint8_t>(key.green >> 8);
  bytes[kRedByte] = static_cast<uint8_t>(key.red >> 8);
  return bytes;
}

void StoreBgrLine(uint8_t* out, const DirectPixelLayout& layout, const uint8_t* line, uint32_t width) {
  // The store's own 24-bit B, G, R layout is the file's: one copy.
  if (HasFileOrder(layout)) {
    std::memcpy(out, line, size_t{width} * kBgrPixelBytes);
    return;
  }
  // Source and target advance by their own pixel sizes, as the store may use more bytes per pixel
  // or another order.
  for (uint32_t x = 0; x < width; ++x, line += kBgrPixelBytes, out += layout.bytesPerPixel) {
    out[layout.blue] = line[kBlueByte];
    out[layout.green] = line[kGreenByte];
    out[layout.red] = line[kRedByte];
    // A negative offset means the layout has no alpha byte; otherwise it is filled here, since the
    // file stores none.
    if (layout.alpha >= 0) out[layout.alpha] = kOpaqueByte;
  }
}

}  // namespace talvik
