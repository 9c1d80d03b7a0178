/*
 * Fills one function table from three libraries in turn; the chain stops at the first that fails,
 * and Webp() gives callers the finished table or raises the error.
 */
#include "codecs/webp/webp_api.h"

namespace talvik {

namespace {

TALVIK_LATE_FILL(FillWebp, WebpApi, TALVIK_WEBP_FUNCTIONS, TALVIK_WEBP_LIBRARY)
TALVIK_LATE_FILL(FillWebpDemux, WebpApi, TALVIK_WEBPDEMUX_FUNCTIONS, TALVIK_WEBPDEMUX_LIBRARY)
TALVIK_LATE_FILL(FillWebpMux, WebpApi, TALVIK_WEBPMUX_FUNCTIONS, TALVIK_WEBPMUX_LIBRARY)

bool FillWebpApi(WebpApi& table) { return FillWebp(table) && FillWebpDemux(table) && FillWebpMux(table); }

}  // namespace

const WebpApi& Webp() { return LateTable<WebpApi>(FillWebpApi, "WebP error: the library could not be opened"); }

}  // namespace talvik
