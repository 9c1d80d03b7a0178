// The resampler of a YCbCr picture's coded planes: the luma plane filtered
// from its full size and each chroma plane from its own (a subsampled
// plane's samples centred in the luma samples they span, as JPEG sites
// them), all straight to the target's size, and each target pixel then
// converted to red, green and blue. The filters are linear, so this gives
// what converting first and filtering the RGB rows gives, up to rounding,
// with the conversion and the chroma's filtering done on fewer pixels.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/coded_planes.h"
#include "imaging/resample/row_resampler.h"

namespace talvik {

class PlaneResampler {
public:
  // For planes whose luma plane is lumaWidth x lumaHeight; raises as
  // RowResampler does. Not with Nearest.
  PlaneResampler(CodedPlanes& planes, uint32_t targetWidth, uint32_t targetHeight, ResampleFilter filter);

  // 8-bit red, green and blue rows of the target's size.
  const RowLayout& TargetLayout() const { return target_; }

  // Reads the planes' rows as far as the target's rows need them and
  // writes every target row to the sink, top to bottom.
  void Run(RowSink& sink);

private:
  CodedPlanes& planes_;
  RowLayout target_;
  std::array<std::optional<RowResampler>, kCodedPlaneCount> resamplers_;
  std::vector<uint8_t> row_;
};

// Full-range YCbCr (JFIF's, the chroma centred on 128) to 8-bit red, green
// and blue: `width` pixels of levels, each rounded to the nearest level and
// held to 0-255.
void ConvertYCbCrToRgb(const float* luma, const float* blue, const float* red, uint32_t width, uint8_t* rgb);

}  // namespace talvik
