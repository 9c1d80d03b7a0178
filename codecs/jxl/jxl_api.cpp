/*
 * Generates the libjxl table's filler from the same list that declares its members, keeping both
 * in step.
 */
#include "codecs/jxl/jxl_api.h"

namespace talvik {

namespace {

TALVIK_LATE_FILL(FillJxlApi, JxlApi, TALVIK_JXL_FUNCTIONS, TALVIK_JXL_LIBRARY)

}  // namespace

const JxlApi& Jxl() { return LateTable<JxlApi>(FillJxlApi, "JPEG XL error: the library could not be opened"); }

}  // namespace talvik
