// Byte strings for the fixtures that tests and the fuzz seed generator build
// by hand: the byte type, little- and big-endian fields, and joining parts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace talvik::testing {

using Bytes = std::vector<uint8_t>;

Bytes LE16(uint16_t value);
Bytes LE32(uint32_t value);
Bytes BigEndian32(uint32_t value);
Bytes Concat(std::initializer_list<Bytes> parts);

// The whole content of a file; throws when it cannot be opened.
Bytes FileBytes(const std::filesystem::path& path);

}  // namespace talvik::testing
