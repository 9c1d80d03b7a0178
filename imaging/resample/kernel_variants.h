// The kernel sets built for each kind of processor, one file each.
#pragma once

#include "imaging/resample/resample_kernels.h"

namespace talvik {

// Plain vectors of four floats: every processor.
ResampleKernels PortableResampleKernels(const RowLayout& layout, SampleConversion conversion);

#if defined(TALVIK_RESAMPLE_AVX2)
// Vectors of eight floats, compiled for AVX2: only where the processor has it.
ResampleKernels Avx2ResampleKernels(const RowLayout& layout, SampleConversion conversion);
#endif

}  // namespace talvik
