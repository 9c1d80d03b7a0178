// What the channels of a row hold, as far as colour goes.
#pragma once

namespace talvik {

enum class RowColours {
  Grey,  // one grey level (and alpha)
  Rgb,   // red, green, blue (and alpha)
  Ink,   // cyan, magenta, yellow, black: 0 no ink, full scale full ink
};

}  // namespace talvik
