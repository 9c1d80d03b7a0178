#include "imaging/resample/kernel_builder.h"
#include "imaging/resample/kernel_variants.h"

namespace talvik {

ResampleKernels PortableResampleKernels(const RowLayout& layout, bool premultiply) {
  return BuildResampleKernels<Float4>(layout, premultiply);
}

}  // namespace talvik
