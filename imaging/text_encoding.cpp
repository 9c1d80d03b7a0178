/*
 * Validates UTF-8 and converts between it and Latin-1. IsUtf8 steps through the text by
 * Utf8CharacterLength, and AsUtf8 and Utf8ToLatin1 ask it first, so the decoding in Utf8ToLatin1
 * can rely on whole characters.
 */
#include "imaging/text_encoding.h"

#include <algorithm>

namespace talvik {

namespace {

constexpr uint8_t kAsciiEnd = 0x80;
constexpr uint8_t kContinuationLow = 0x80;
constexpr uint8_t kContinuationHigh = 0xBF;
constexpr uint8_t kContinuationMask = 0x3F;
constexpr unsigned kContinuationBits = 6;
// Leading bytes of two-byte characters that encode U+0080 to U+00FF.
constexpr uint8_t kLatin1LeadLow = 0xC2;
constexpr uint8_t kLatin1LeadHigh = 0xC3;
constexpr uint8_t kTwoByteLeadBits = 0x1F;
constexpr uint8_t kTwoByteLead = 0xC0;

}  // namespace

// Needs at below text.size(), since the leading byte is read without a check.
size_t Utf8CharacterLength(std::span<const uint8_t> text, size_t at) {
  const uint8_t lead = text[at];
  size_t length;
  uint8_t low = kContinuationLow, high = kContinuationHigh;  // the bounds of the second byte
  if (lead < kAsciiEnd) return 1;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // After 0xE0 a smaller second byte would be overlong; after 0xED a larger one would encode a
    // surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // The same for four bytes: below 0x90 is overlong, above 0x8F passes U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length test must come first, as it keeps the reads after it inside the span.
  if (text.size() - at < length || text[at + 1] < low || text[at + 1] > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (text[at + i] < kContinuationLow || text[at + i] > kContinuationHigh) return 0;
  return length;
}

bool IsUtf8(std::span<const uint8_t> text) {
  for (size_t at = 0; at < text.size();) {
    const size_t length = Utf8CharacterLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

bool IsAscii(std::span<const uint8_t> text) {
  return std::all_of(text.begin(), text.end(), [](uint8_t c) { return c < kAsciiEnd; });
}

std::vector<uint8_t> Latin1ToUtf8(std::span<const uint8_t> text) {
  std::vector<uint8_t> out;
  out.reserve(text.size());
  for (uint8_t c : text) {
    if (c < kAsciiEnd) {
      out.push_back(c);
      continue;
    }
    // For 0xE9 the lead is 0xC0 | 3 = 0xC3 and the second byte 0x80 | 0x29 = 0xA9.
    out.push_back(static_cast<uint8_t>(kTwoByteLead | (c >> kContinuationBits)));
    out.push_back(static_cast<uint8_t>(kContinuationLow | (c & kContinuationMask)));
  }
  return out;
}

std::vector<uint8_t> AsUtf8(std::span<const uint8_t> text) {
  // Bytes valid in both encodings count as UTF-8: 0xC3 0xA9 stays one character.
  if (IsUtf8(text)) return {text.begin(), text.end()};
  return Latin1ToUtf8(text);
}

std::optional<std::vector<uint8_t>> Utf8ToLatin1(std::span<const uint8_t> text) {
  if (!IsUtf8(text)) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const uint8_t lead = text[at];
    if (lead < kAsciiEnd) {
      out.push_back(lead);
      ++at;
      continue;
    }
    if (lead != kLatin1LeadLow && lead != kLatin1LeadHigh) return std::nullopt;
    // Reverses Latin1ToUtf8: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9.
    out.push_back(static_cast<uint8_t>(((lead & kTwoByteLeadBits) << kContinuationBits) |
                                       (text[at + 1] & kContinuationMask)));
    at += 2;
  }
  return out;
}

}  // namespace talvik
