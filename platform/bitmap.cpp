/*
 * Constructs the Graphic base from what BuiltFormat returns for BMP.
 */
#include "platform/bitmap.h"

namespace talvik {

Bitmap::Bitmap() : Graphic(BuiltFormat("BMP")) {}

}  // namespace talvik
