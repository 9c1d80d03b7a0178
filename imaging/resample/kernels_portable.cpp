/*
 * Builds the fallback kernel set from Float4, leaving srgb null for ChooseResampleKernels to set.
 */
#include "imaging/resample/kernel_builder.h"
#include "imaging/resample/kernel_variants.h"

namespace talvik {

ResampleKernels PortableResampleKernels(const RowLayout& layout, SampleConversion conversion) {
  return BuildResampleKernels<Float4>(layout, conversion);
}

}  // namespace talvik
