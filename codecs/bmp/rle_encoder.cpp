/*
 * Encodes a line of palette indexes, one per byte, into codes appended to the caller's vector. At
 * each position a repeat of two or more becomes a run; otherwise the pixels before the next repeat
 * become a literal or, if too few, runs of one. The line end is not included: AppendRleLineEnd
 * must follow each line.
 */
#include "codecs/bmp/rle_encoder.h"

#include "codecs/bmp/bmp_format.h"

namespace talvik {

using namespace bmp;

namespace {

enum class RleKind { rle8, rle4 };

uint32_t RunLength(const uint8_t* indexes, uint32_t start, uint32_t width) {
  uint32_t length = 1;
  while (start + length < width && length < kRleMaxRun && indexes[start + length] == indexes[start]) ++length;
  return length;
}

// Pixels from start up to the next repeat (or the end), at most 255.
uint32_t LiteralLength(const uint8_t* indexes, uint32_t start, uint32_t width) {
  // For 5 6 7 7 this stops at the first 7 and gives 2, leaving the pair to become a run.
  uint32_t end = start + 1;
  while (end < width && end - start < kRleMaxRun && !(end + 1 < width && indexes[end] == indexes[end + 1])) ++end;
  return end - start;
}

void AppendRun(RleKind kind, uint32_t count, uint8_t index, std::vector<uint8_t>& codes) {
  codes.push_back(static_cast<uint8_t>(count));
  // RLE4 puts the index in both nibbles (0xA gives 0xAA), so it must be below 16.
  codes.push_back(kind == RleKind::rle8 ? index : static_cast<uint8_t>((index << 4) | index));
}

void AppendLiteral(RleKind kind, const uint8_t* indexes, uint32_t count, std::vector<uint8_t>& codes) {
  codes.push_back(kRleEscape);
  codes.push_back(static_cast<uint8_t>(count));
  uint32_t bytes = count;
  if (kind == RleKind::rle8) {
    codes.insert(codes.end(), indexes, indexes + count);
  } else {
    bytes = (count + 1) / 2;
    for (uint32_t i = 0; i < count; i += 2) {
      // An odd count leaves the last low nibble unused; it is filled with zero.
      const uint8_t low = i + 1 < count ? indexes[i + 1] : 0;
      codes.push_back(static_cast<uint8_t>((indexes[i] << 4) | low));
    }
  }
  // Literals are padded to 16 bits, counted in bytes, not pixels: 5 RLE4 pixels take 3 bytes and a
  // pad, 3 pixels take 2 and none.
  if (bytes % 2 != 0) codes.push_back(0);
}

void AppendLine(RleKind kind, const uint8_t* indexes, uint32_t width, std::vector<uint8_t>& codes) {
  uint32_t x = 0;
  while (x < width) {
    const uint32_t run = RunLength(indexes, x, width);
    if (run >= 2) {
      AppendRun(kind, run, indexes[x], codes);
      x += run;
      continue;
    }
    const uint32_t literal = LiteralLength(indexes, x, width);
    if (literal >= kRleMinLiteral) {
      AppendLiteral(kind, indexes + x, literal, codes);
    } else {
      // One or two pixels cannot form a literal: the codes 1 and 2 mean
      // end of bitmap and delta.
      for (uint32_t i = 0; i < literal; ++i) AppendRun(kind, 1, indexes[x + i], codes);
    }
    x += literal;
  }
}

}  // namespace

void AppendRle8Line(const uint8_t* indexes, uint32_t width, std::vector<uint8_t>& codes) {
  AppendLine(RleKind::rle8, indexes, width, codes);
}

void AppendRle4Line(const uint8_t* indexes, uint32_t width, std::vector<uint8_t>& codes) {
  AppendLine(RleKind::rle4, indexes, width, codes);
}

void AppendRleLineEnd(bool lastLine, std::vector<uint8_t>& codes) {
  codes.push_back(kRleEscape);
  // End of bitmap replaces the last line's end code rather than following it.
  codes.push_back(lastLine ? kRleEndOfBitmap : kRleEndOfLine);
}

}  // namespace talvik
