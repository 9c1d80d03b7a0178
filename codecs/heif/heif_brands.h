// Recognising HEIF and AVIF files by their first box: 'ftyp', whose major
// and compatible brands say what the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace talvik {

// The first bytes read to recognise a file: the box header, the major
// brand, the minor version and the first dozen compatible brands.
constexpr size_t kHeifHeadBytes = 64;

// AVIF: a major brand of 'avif' or 'avis', or a general HEIF major brand
// ('mif1', 'msf1') with one of them among the compatible brands.
bool MatchesAvifHead(std::span<const uint8_t> head);

// HEIF (HEVC-coded and general): a major brand of the HEIC family or a
// general one, when the file is not AVIF.
bool MatchesHeifHead(std::span<const uint8_t> head);

}  // namespace talvik
