/*
 * Keeps one process-wide table of libheif's functions, filled by a static initialiser that runs
 * once, even when threads race, and remembers failure.
 */
#include "codecs/heif/heif_api.h"

namespace talvik {

namespace {

HeifApi api;

TALVIK_LATE_FILL(FillHeifApi, HeifApi, TALVIK_HEIF_FUNCTIONS, TALVIK_HEIF_LIBRARY)

}  // namespace

bool LoadHeifApi() {
  static const bool loaded = FillHeifApi(api);
  return loaded;
}

const HeifApi& Heif() { return api; }

}  // namespace talvik
