// Picks the instance of a routine template for a row layout: `make` is a
// lambda template <typename Sample, int Channels> called with the layout's
// sample type (uint8_t or uint16_t) and channel count (1 to 4; anything
// else is taken as 4, so callers check layouts first).
#pragma once

#include <cstdint>

#include "imaging/row_source.h"

namespace talvik {

template <typename Sample, typename Make>
auto WithChannels(uint32_t channels, Make&& make) {
  switch (channels) {
    case 1:
      return make.template operator()<Sample, 1>();
    case 2:
      return make.template operator()<Sample, 2>();
    case 3:
      return make.template operator()<Sample, 3>();
    default:
      return make.template operator()<Sample, 4>();
  }
}

template <typename Make>
auto WithSampleAndChannels(const RowLayout& layout, Make&& make) {
  return layout.sampleBytes == 2 ? WithChannels<uint16_t>(layout.channels, make)
                                 : WithChannels<uint8_t>(layout.channels, make);
}

// Whether a layout with this channel count carries alpha (its last channel).
constexpr bool HasAlphaChannel(int channels) { return channels == 2 || channels == 4; }

}  // namespace talvik
