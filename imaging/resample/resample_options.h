// How a resampler treats the samples it filters, beside the filter itself.
#pragma once

namespace talvik {

struct ResampleOptions {
  // Filter in linear light: stored colour samples (grey too) are taken as
  // sRGB-encoded, the curve is undone before filtering and applied again
  // after, and alpha, never transformed, weights the linear colours. Mixing
  // light rather than encoded levels keeps the brightness of fine light and
  // dark detail. Nearest copies samples unchanged either way.
  bool linearLight = false;
  // The lengths the source's samples span across and down, in their own
  // units, where they differ from its width and height (0: they do not):
  // a subsampled chroma plane spans the luma's sides divided by its
  // factors (AxisWeights). Not with Nearest.
  double sourceSpanX = 0;
  double sourceSpanY = 0;
};

}  // namespace talvik
