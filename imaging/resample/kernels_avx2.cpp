// Compiled with AVX2 enabled: nothing here may run before the processor has
// been found to have it (see resample_kernels.cpp).
#include "imaging/resample/kernel_builder.h"
#include "imaging/resample/kernel_variants.h"

namespace talvik {

ResampleKernels Avx2ResampleKernels(const RowLayout& layout, SampleConversion conversion) {
  return BuildResampleKernels<Float8>(layout, conversion);
}

}  // namespace talvik
