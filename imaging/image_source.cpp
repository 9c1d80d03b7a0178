/*
 * Ignores optional decoding hints by default, and moves colour findings into a source's info with
 * their warnings put first.
 */
#include "imaging/image_source.h"

namespace talvik {

void ImageSource::ShrinkWhileDecoding(uint64_t, uint64_t) {}

void ImageSource::UseThreads(unsigned) {}

void TakeColour(SourceInfo&& found, SourceInfo& info) {
  info.colour = std::move(found.colour);
  info.warnings.insert(info.warnings.begin(), found.warnings.begin(), found.warnings.end());
}

}  // namespace talvik
