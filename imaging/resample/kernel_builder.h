// The kernels for a layout, built from the kernel templates with one vector
// type. Included only by the files that build a kernel set for a kind of
// processor; local to each, as float_vector.h explains.
#pragma once

#include "imaging/resample/group_filter_kernel.h"
#include "imaging/resample/group_loading_kernel.h"
#include "imaging/resample/layout_dispatch.h"
#include "imaging/resample/resample_kernels.h"
#include "imaging/resample/sample_storing_kernel.h"
#include "imaging/resample/vertical_filter_kernel.h"

namespace talvik {
namespace {

template <typename Vector>
ResampleKernels BuildResampleKernels(const RowLayout& layout, bool premultiply) {
  return WithSampleAndChannels(layout, [premultiply]<typename Sample, int Channels>() {
    ResampleKernels kernels{};
    kernels.filterGroup = &FilterGroup<Vector, Channels>;
    kernels.unpackGroup = &UnpackGroup<Channels>;
    kernels.accumulateVertically = &AccumulateVertically<Vector>;
    kernels.loadGroup = &LoadGroup<Sample, Channels, false>;
    kernels.storeRow = &StoreRow<Sample, Channels, false>;
    if constexpr (HasAlphaChannel(Channels)) {
      if (premultiply) {
        kernels.loadGroup = &LoadGroup<Sample, Channels, true>;
        kernels.storeRow = &StoreRow<Sample, Channels, true>;
      }
    }
    return kernels;
  });
}

}  // namespace
}  // namespace talvik
