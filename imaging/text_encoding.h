// Text as metadata carries it: UTF-8 in our blocks, Latin-1 in the PNG
// chunks that predate UTF-8, and unknown bytes in JPEG comments.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace talvik {

// The length of the UTF-8 character that starts text[at], or 0 when the
// bytes there are not one (a stray continuation byte, a cut, overlong or
// surrogate sequence, a code point past U+10FFFF).
size_t Utf8CharacterLength(std::span<const uint8_t> text, size_t at);

bool IsUtf8(std::span<const uint8_t> text);
bool IsAscii(std::span<const uint8_t> text);

// Latin-1 bytes as UTF-8.
std::vector<uint8_t> Latin1ToUtf8(std::span<const uint8_t> text);
// Text of unknown encoding as UTF-8: kept when it already is, read as
// Latin-1 otherwise.
std::vector<uint8_t> AsUtf8(std::span<const uint8_t> text);
// UTF-8 text as Latin-1; nothing when a character has no Latin-1 form.
std::optional<std::vector<uint8_t>> Utf8ToLatin1(std::span<const uint8_t> text);

}  // namespace talvik
