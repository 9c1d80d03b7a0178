/*
 * Generates the giflib table's filler from the header's function list; Gif() passes it to
 * LateTable.
 */
#include "codecs/gif/gif_api.h"

namespace talvik {

namespace {

TALVIK_LATE_FILL(FillGifApi, GifApi, TALVIK_GIF_FUNCTIONS, TALVIK_GIF_LIBRARY)

}  // namespace

const GifApi& Gif() { return LateTable<GifApi>(FillGifApi, "GIF error: the library could not be opened"); }

}  // namespace talvik
