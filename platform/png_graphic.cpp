/*
 * Builds the PNG picture on the description that BuiltFormat gives for "PNG".
 */
#include "platform/png_graphic.h"

namespace talvik {

PngGraphic::PngGraphic() : Graphic(BuiltFormat("PNG")) {}

}  // namespace talvik
