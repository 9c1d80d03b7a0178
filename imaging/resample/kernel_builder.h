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

template <typename Sample, int Channels, bool Premultiply, bool Linear>
void SetConversionKernels(ResampleKernels& kernels) {
  kernels.loadGroup = &LoadGroup<Sample, Channels, Premultiply, Linear>;
  kernels.storeRow = &StoreRow<Sample, Channels, Premultiply, Linear>;
}

template <typename Sample, int Channels, bool Premultiply>
void SetConversionKernels(ResampleKernels& kernels, bool linearLight) {
  if (linearLight)
    SetConversionKernels<Sample, Channels, Premultiply, true>(kernels);
  else
    SetConversionKernels<Sample, Channels, Premultiply, false>(kernels);
}

// The tables of linear light are left to the caller.
template <typename Vector>
ResampleKernels BuildResampleKernels(const RowLayout& layout, SampleConversion conversion) {
  return WithSampleAndChannels(layout, [conversion]<typename Sample, int Channels>() {
    ResampleKernels kernels{};
    kernels.filterGroup = &FilterGroup<Vector, Channels>;
    kernels.unpackGroup = &UnpackGroup<Channels>;
    kernels.accumulateVertically = &AccumulateVertically<Vector>;
    SetConversionKernels<Sample, Channels, false>(kernels, conversion.linearLight);
    if constexpr (HasAlphaChannel(Channels)) {
      if (conversion.premultiply) SetConversionKernels<Sample, Channels, true>(kernels, conversion.linearLight);
    }
    return kernels;
  });
}

}  // namespace
}  // namespace talvik
