/*
 * Tells AVIF from HEIF by comparing four-byte brands in the first bytes of a file. Both matchers
 * run HasFileTypeBox before anything else, because it guarantees the 16 bytes that BrandAt and
 * HasCompatibleBrand then read unchecked. The HEIF matcher asks the AVIF matcher first, so one
 * head cannot match both.
 */
#include "codecs/heif/heif_brands.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "imaging/big_endian.h"

namespace talvik {

namespace {

constexpr size_t kBoxTypeOffset = 4;
constexpr size_t kMajorBrandOffset = 8;
constexpr size_t kCompatibleBrandsOffset = 16;
constexpr size_t kBrandBytes = 4;
constexpr std::string_view kFileTypeBox = "ftyp";

constexpr std::array<std::string_view, 2> kAvifBrands = {"avif", "avis"};
constexpr std::array<std::string_view, 2> kGeneralBrands = {"mif1", "msf1"};
constexpr std::array<std::string_view, 6> kHevcBrands = {"heic", "heix", "hevc", "hevx", "heim", "heis"};

// The view points into `head` and nothing is bounds-checked here: the caller makes sure that four
// bytes exist at `offset`.
std::string_view BrandAt(std::span<const uint8_t> head, size_t offset) {
  return {reinterpret_cast<const char*>(head.data() + offset), kBrandBytes};
}

template <size_t N>
bool IsOneOf(std::string_view brand, const std::array<std::string_view, N>& brands) {
  return std::find(brands.begin(), brands.end(), brand) != brands.end();
}

bool HasFileTypeBox(std::span<const uint8_t> head) {
  // A box size below 16 is refused, which includes the special sizes 0 (to the end of the file)
  // and 1 (a 64-bit size follows).
  return head.size() >= kCompatibleBrandsOffset && ReadBigEndian32(head.data()) >= kCompatibleBrandsOffset &&
         BrandAt(head, kBoxTypeOffset) == kFileTypeBox;
}

// Only the compatible brands inside both the box and the bytes given.
template <size_t N>
bool HasCompatibleBrand(std::span<const uint8_t> head, const std::array<std::string_view, N>& brands) {
  const size_t end = std::min<size_t>(head.size(), ReadBigEndian32(head.data()));
  // A box of 28 bytes in a head of 64 gives offsets 16, 20 and 24; a brand cut off by the end is
  // not read.
  for (size_t offset = kCompatibleBrandsOffset; offset + kBrandBytes <= end; offset += kBrandBytes)
    if (IsOneOf(BrandAt(head, offset), brands)) return true;
  return false;
}

}  // namespace

bool MatchesAvifHead(std::span<const uint8_t> head) {
  if (!HasFileTypeBox(head)) return false;
  const std::string_view major = BrandAt(head, kMajorBrandOffset);
  return IsOneOf(major, kAvifBrands) || (IsOneOf(major, kGeneralBrands) && HasCompatibleBrand(head, kAvifBrands));
}

bool MatchesHeifHead(std::span<const uint8_t> head) {
  if (!HasFileTypeBox(head) || MatchesAvifHead(head)) return false;
  const std::string_view major = BrandAt(head, kMajorBrandOffset);
  return IsOneOf(major, kHevcBrands) || IsOneOf(major, kGeneralBrands);
}

}  // namespace talvik
