/*
 * Builds the filler for libtiff's function table by macro and gives callers the table.
 */
#include "codecs/tiff/tiff_api.h"

namespace talvik {

namespace {

TALVIK_LATE_FILL(FillTiffApi, TiffApi, TALVIK_TIFF_FUNCTIONS, TALVIK_TIFF_LIBRARY)

}  // namespace

const TiffApi& Tiff() { return LateTable<TiffApi>(FillTiffApi, "TIFF error: the library could not be opened"); }

}  // namespace talvik
