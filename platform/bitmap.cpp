/*
 * Binds each Bitmap to the format description found under "BMP".
 */
#include "platform/bitmap.h"

namespace talvik {

Bitmap::Bitmap() : Graphic(BitmapFormat()) {}

const FormatDescription& BitmapFormat() { return BuiltFormat("BMP"); }

}  // namespace talvik
