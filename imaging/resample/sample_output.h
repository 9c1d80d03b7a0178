// Filtered floats back to stored samples: premultiplied colours divided by
// their alpha again, then every value rounded to the nearest level and held
// to the sample's range.
#pragma once

#include <cstdint>

#include "imaging/row_source.h"

namespace talvik {

// `width` pixels of layout.channels floats each, to one row of samples. The
// floats are used up: they may be changed.
using RowStorer = void (*)(float* values, uint32_t width, uint8_t* row);

// For 1 to 4 channels of 1- or 2-byte samples. A premultiplied pixel whose
// alpha is below 0.5 (it rounds to 0) gets colour 0.
RowStorer ChooseRowStorer(const RowLayout& layout, bool premultiplied);

}  // namespace talvik
