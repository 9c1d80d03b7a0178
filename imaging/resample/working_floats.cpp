/*
 * Hands out consecutive pieces of one zero-filled block, which the object owns and frees on
 * destruction.
 */
#include "imaging/resample/working_floats.h"

#include <new>

#include "imaging/memory_block.h"

namespace talvik {

WorkingFloats::WorkingFloats(size_t floats)
    : block_(static_cast<float*>(AllocateZeroedBlock(floats * sizeof(float)))), size_(floats) {}

WorkingFloats::~WorkingFloats() { FreeBlock(block_); }

float* WorkingFloats::Take(size_t floats) {
  const size_t rounded = Rounded(floats);
  // used_ never passes size_, so the difference cannot wrap.
  if (rounded > size_ - used_) throw std::bad_alloc();
  float* buffer = block_ + used_;
  used_ += rounded;
  return buffer;
}

}  // namespace talvik
