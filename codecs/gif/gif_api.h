// giflib's functions as the GIF codec calls them: through a table filled
// when a GIF file is first read or written, so that a run over files of
// other formats does not load the library at its start. Where the build
// links giflib statically (Windows) the table holds the linked functions;
// elsewhere the shared library is opened by its versioned name.
#pragma once

#include <gif_lib.h>

#include "codecs/late/late_library.h"

namespace talvik {

// Every giflib function the codec calls, each under its own name.
#define TALVIK_GIF_FUNCTIONS(X) \
  X(DGifCloseFile) \
  X(DGifExtensionToGCB) \
  X(DGifGetCode) \
  X(DGifGetCodeNext) \
  X(DGifGetExtension) \
  X(DGifGetExtensionNext) \
  X(DGifGetImageDesc) \
  X(DGifGetLine) \
  X(DGifGetRecordType) \
  X(DGifOpen) \
  X(EGifCloseFile) \
  X(EGifGCBToExtension) \
  X(EGifOpen) \
  X(EGifPutComment) \
  X(EGifPutExtension) \
  X(EGifPutExtensionBlock) \
  X(EGifPutExtensionLeader) \
  X(EGifPutExtensionTrailer) \
  X(EGifPutImageDesc) \
  X(EGifPutLine) \
  X(EGifPutScreenDesc) \
  X(EGifSetGifVersion) \
  X(GifErrorString) \
  X(GifFreeMapObject) \
  X(GifFreeSavedImages) \
  X(GifMakeMapObject)

struct GifApi {
  TALVIK_GIF_FUNCTIONS(TALVIK_LATE_MEMBER)
};

// The table, the library opened on the first call; raises ImageException
// "GIF error: the library could not be opened" where it (or one of its
// functions) is missing.
const GifApi& Gif();

}  // namespace talvik
