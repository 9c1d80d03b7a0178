#include "imaging/image_source.h"

namespace talvik {

void ImageSource::ShrinkWhileDecoding(uint64_t, uint64_t) {}

}  // namespace talvik
