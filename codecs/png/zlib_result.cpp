/*
 * Copies zlib's static text for a result code into a string.
 */
#include "codecs/png/zlib_result.h"

#include <zlib.h>

namespace talvik::png {

std::string ZlibMessage(int result) { return zError(result); }

}  // namespace talvik::png
