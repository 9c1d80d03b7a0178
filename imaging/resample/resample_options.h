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
};

}  // namespace talvik
