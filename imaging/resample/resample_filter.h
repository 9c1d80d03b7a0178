// The resampling filters and their kernels.
#pragma once

namespace talvik {

enum class ResampleFilter { Nearest, Box, Triangle, CatmullRom, Mitchell, Lanczos3 };

// Half the width of the filter's kernel, in source pixels at scale 1. Nearest
// has no kernel: it picks one source pixel (see CentreSampleIndex).
double FilterSupport(ResampleFilter filter);

// The kernel's value at distance x (in source pixels at scale 1); zero at and
// beyond the support, except for the box, which is 1 on [-0.5, 0.5): it takes
// its left edge and leaves out its right one.
double FilterKernel(ResampleFilter filter, double x);

}  // namespace talvik
