// libjxl's functions as the JPEG XL codec calls them: through a table filled
// when a JPEG XL file is first read or written. Linking the library would
// load it and the libraries it links in every process, and their set-up
// (the SIMD library's above all) costs some 3 ms at every start that a run
// over files of other formats would pay for nothing. Where the build links
// libjxl statically (Windows) the table holds the linked functions;
// elsewhere the shared library is opened by its versioned name.
#pragma once

#include <jxl/decode.h>
#include <jxl/encode.h>

#include "codecs/late/late_library.h"

namespace talvik {

// Every libjxl function the codec calls, each under its own name.
#define TALVIK_JXL_FUNCTIONS(X)          \
  X(JxlColorEncodingSetToSRGB)           \
  X(JxlDecoderCloseInput)                \
  X(JxlDecoderCreate)                    \
  X(JxlDecoderDestroy)                   \
  X(JxlDecoderGetBasicInfo)              \
  X(JxlDecoderGetBoxType)                \
  X(JxlDecoderGetColorAsEncodedProfile)  \
  X(JxlDecoderGetColorAsICCProfile)      \
  X(JxlDecoderGetICCProfileSize)         \
  X(JxlDecoderImageOutBufferSize)        \
  X(JxlDecoderProcessInput)              \
  X(JxlDecoderReleaseBoxBuffer)          \
  X(JxlDecoderReleaseInput)              \
  X(JxlDecoderSetBoxBuffer)              \
  X(JxlDecoderSetDecompressBoxes)        \
  X(JxlDecoderSetImageOutBuffer)         \
  X(JxlDecoderSetInput)                  \
  X(JxlDecoderSetKeepOrientation)        \
  X(JxlDecoderSetUnpremultiplyAlpha)     \
  X(JxlDecoderSubscribeEvents)           \
  X(JxlEncoderAddBox)                    \
  X(JxlEncoderAddImageFrame)             \
  X(JxlEncoderCloseInput)                \
  X(JxlEncoderCreate)                    \
  X(JxlEncoderDestroy)                   \
  X(JxlEncoderFrameSettingsCreate)       \
  X(JxlEncoderFrameSettingsSetOption)    \
  X(JxlEncoderInitBasicInfo)             \
  X(JxlEncoderProcessOutput)             \
  X(JxlEncoderSetBasicInfo)              \
  X(JxlEncoderSetColorEncoding)          \
  X(JxlEncoderSetFrameDistance)          \
  X(JxlEncoderSetFrameLossless)          \
  X(JxlEncoderSetICCProfile)             \
  X(JxlEncoderUseBoxes)                  \
  X(JxlSignatureCheck)

struct JxlApi {
  TALVIK_JXL_FUNCTIONS(TALVIK_LATE_MEMBER)
};

// The table, the library opened on the first call; raises ImageException
// "JPEG XL error: the library could not be opened" where it (or one of its
// functions) is missing.
const JxlApi& Jxl();

}  // namespace talvik
