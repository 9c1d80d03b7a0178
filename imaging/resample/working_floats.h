// The resampler's float buffers, carved out of one zero-filled memory block:
// one allocation per resampler, and a block the next thumbnail can reuse
// without faulting its pages in again.
#pragma once

#include <cstddef>

namespace talvik {

class WorkingFloats {
 public:
  // Room for floats in all, each buffer rounded up to kAlignFloats.
  explicit WorkingFloats(size_t floats);
  ~WorkingFloats();
  WorkingFloats(const WorkingFloats&) = delete;
  WorkingFloats& operator=(const WorkingFloats&) = delete;

  static constexpr size_t kAlignFloats = 16;
  static size_t Rounded(size_t floats) { return (floats + kAlignFloats - 1) / kAlignFloats * kAlignFloats; }

  // The next `floats` floats (zero until written), at a multiple of kAlignFloats.
  float* Take(size_t floats);

 private:
  float* block_;
  size_t size_;
  size_t used_ = 0;
};

}  // namespace talvik
