// libtiff's functions as the TIFF codec calls them: through a table filled
// when a TIFF file is first read or written. Linking the library would load
// it and the five it links in every process (some 0.4 ms at every start)
// for a run that may meet no TIFF file. Where the build links libtiff
// statically (Windows) the table holds the linked functions; elsewhere the
// shared library is opened by its versioned name.
#pragma once

#include <tiffio.h>

#include "codecs/late/late_library.h"

namespace talvik {

// Every libtiff function the codec calls, each under its own name.
#define TALVIK_TIFF_FUNCTIONS(X) \
  X(TIFFClientOpenExt) \
  X(TIFFClose) \
  X(TIFFComputeStrip) \
  X(TIFFComputeTile) \
  X(TIFFFlush) \
  X(TIFFFlushData) \
  X(TIFFGetField) \
  X(TIFFGetFieldDefaulted) \
  X(TIFFIsTiled) \
  X(TIFFOpenOptionsAlloc) \
  X(TIFFOpenOptionsFree) \
  X(TIFFOpenOptionsSetErrorHandlerExtR) \
  X(TIFFOpenOptionsSetMaxSingleMemAlloc) \
  X(TIFFOpenOptionsSetWarningHandlerExtR) \
  X(TIFFRGBAImageBegin) \
  X(TIFFRGBAImageEnd) \
  X(TIFFRGBAImageGet) \
  X(TIFFRGBAImageOK) \
  X(TIFFReadEncodedStrip) \
  X(TIFFReadEncodedTile) \
  X(TIFFReadScanline) \
  X(TIFFScanlineSize) \
  X(TIFFScanlineSize64) \
  X(TIFFSetField) \
  X(TIFFTileRowSize) \
  X(TIFFTileRowSize64) \
  X(TIFFTileSize) \
  X(TIFFWriteScanline)

struct TiffApi {
  TALVIK_TIFF_FUNCTIONS(TALVIK_LATE_MEMBER)
};

// The table, the library opened on the first call; raises ImageException
// "TIFF error: the library could not be opened" where it (or one of its
// functions) is missing.
const TiffApi& Tiff();

}  // namespace talvik
