/*
 * Picks the wide kernels where they were built, the processor has AVX2 and the switch is on, and
 * the portable ones otherwise, then attaches the tables for linear light. The switch is read at
 * each choice, so kernel sets already handed out stay as they were.
 */
#include "imaging/resample/resample_kernels.h"

#include <atomic>

#include "imaging/resample/kernel_variants.h"

namespace talvik {
namespace {

std::atomic<bool> wideKernelsEnabled{true};

bool ProcessorHasAvx2() {
#if defined(TALVIK_RESAMPLE_AVX2)
  // Also checks that the operating system keeps the wide registers.
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

ResampleKernels KernelsForProcessor(const RowLayout& layout, SampleConversion conversion) {
#if defined(TALVIK_RESAMPLE_AVX2)
  if (wideKernelsEnabled && WideResampleKernelsAvailable()) return Avx2ResampleKernels(layout, conversion);
#endif
  return PortableResampleKernels(layout, conversion);
}

}  // namespace

bool WideResampleKernelsAvailable() {
  // The processor is asked once, on first use.
  static const bool available = ProcessorHasAvx2();
  return available;
}

void SetWideResampleKernelsEnabled(bool enabled) { wideKernelsEnabled = enabled; }

ResampleKernels ChooseResampleKernels(const RowLayout& layout, SampleConversion conversion) {
  ResampleKernels kernels = KernelsForProcessor(layout, conversion);
  // Kernel sets hold a bare pointer, so the tables must outlive them.
  kernels.srgb = conversion.linearLight ? &SrgbTablesFor(layout.sampleBytes) : nullptr;
  return kernels;
}

}  // namespace talvik
