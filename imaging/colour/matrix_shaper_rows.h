// 8-bit RGB rows from one matrix-shaper profile into another: each source
// channel through its curve, a 3 x 3 matrix through the connection space,
// and the target's curves inverted. Most sources' profiles are of this kind
// (AdobeRGB, ProPhoto, Display P3, and those made from a gamma and
// chromaticities). The curves are evaluated once into tables, so that a
// pixel costs a few table reads and nine products; results are within a
// level of Little CMS's general transform of the same profiles.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <lcms2.h>

namespace talvik {

class MatrixShaperRows {
public:
  // Null unless both profiles are RGB matrix-shapers that the library would
  // use as such for the intent (no lookup tables for it) and their tags
  // read, and the target's curves rise.
  static std::unique_ptr<MatrixShaperRows> Make(cmsHPROFILE source, cmsHPROFILE target, cmsUInt32Number intent);

  // Converts `pixels` pixels of `channels` (3, or 4 with alpha, copied)
  // 8-bit samples; `out` must not overlap `in`.
  void Convert(const uint8_t* in, uint8_t* out, uint32_t pixels, uint32_t channels) const;

private:
  MatrixShaperRows() = default;

  static constexpr uint32_t kLevels = 256;
  static constexpr uint32_t kColours = 3;
  // Linear light from 0 to 1 in this many steps indexes the target's
  // inverted curves: fine enough that no 8-bit level is missed (sRGB's
  // darkest level spans five steps), small enough to stay in the cache.
  static constexpr uint32_t kLinearSteps = 16383;

  std::array<std::array<float, kLevels>, kColours> decode_{};
  std::array<float, kColours * kColours> matrix_{};
  std::array<std::vector<uint8_t>, kColours> encode_;
};

}  // namespace talvik
