// On-disk layout of BMP files: header sizes, field offsets and codes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace talvik::bmp {

// File header (14 bytes).
constexpr uint16_t kSignature = 0x4D42;  // "BM"
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kFileSignatureOffset = 0;
constexpr size_t kFileSizeOffset = 2;
constexpr size_t kFileReservedOffset = 6;
constexpr size_t kFileDataOffsetOffset = 10;

// Info header sizes that change how the rest is read.
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;  // the first size that carries all four channel masks
constexpr uint32_t kV5HeaderSize = 124;  // the size that also names a profile

// Every info header starts with its own size.
constexpr size_t kHeaderSizeFieldSize = 4;

// Core header (12 bytes), offsets from the info header start.
constexpr size_t kCoreWidthOffset = 4;
constexpr size_t kCoreHeightOffset = 6;
constexpr size_t kCorePlanesOffset = 8;
constexpr size_t kCoreBitCountOffset = 10;

// The 40 bytes every other header starts with, offsets from the info header start.
constexpr size_t kInfoWidthOffset = 4;
constexpr size_t kInfoHeightOffset = 8;
constexpr size_t kInfoPlanesOffset = 12;
constexpr size_t kInfoBitCountOffset = 14;
constexpr size_t kInfoCompressionOffset = 16;
constexpr size_t kInfoImageSizeOffset = 20;
constexpr size_t kInfoXPelsPerMeterOffset = 24;
constexpr size_t kInfoYPelsPerMeterOffset = 28;
constexpr size_t kInfoColorsUsedOffset = 32;
constexpr size_t kInfoColorsImportantOffset = 36;

// Channel masks follow the 40 bytes: red, green, blue and (from 108 bytes on) alpha.
constexpr size_t kMaskSize = 4;
constexpr size_t kRgbMasksSize = 3 * kMaskSize;
constexpr size_t kRgbaMasksSize = 4 * kMaskSize;
// Files without an explicit alpha mask keep alpha in the top byte of a 32-bit pixel.
constexpr uint32_t kDefaultAlphaMask = 0xFF000000;

// Compression codes of the info header.
constexpr uint32_t kCompressionRgb = 0;
constexpr uint32_t kCompressionRle8 = 1;
constexpr uint32_t kCompressionRle4 = 2;
constexpr uint32_t kCompressionBitfields = 3;
constexpr uint32_t kCompressionRle24 = 4;

// Palette entries: blue, green, red, and a fourth unused byte outside core headers.
constexpr size_t kCorePaletteEntrySize = 3;
constexpr size_t kPaletteEntrySize = 4;
constexpr size_t kPaletteBlueOffset = 0;
constexpr size_t kPaletteGreenOffset = 1;
constexpr size_t kPaletteRedOffset = 2;

// The writer's colour table: palette entries or masks, four bytes each.
constexpr size_t kColorTableEntrySize = 4;

// Masks of 16-bit bit-field files as the writer stores them (5-6-5).
constexpr uint32_t kRed565Mask = 0x0000F800;
constexpr uint32_t kGreen565Mask = 0x000007E0;
constexpr uint32_t kBlue565Mask = 0x0000001F;

// Stored lines are padded to a multiple of four bytes.
constexpr uint32_t kLineAlignment = 4;

// RLE escape codes: a zero count followed by one of these.
constexpr uint8_t kRleEscape = 0;
constexpr uint8_t kRleEndOfLine = 0;
constexpr uint8_t kRleEndOfBitmap = 1;
constexpr uint8_t kRleDelta = 2;
constexpr uint8_t kRleMinLiteral = 3;
constexpr int kRleMaxRun = 255;

}  // namespace talvik::bmp
