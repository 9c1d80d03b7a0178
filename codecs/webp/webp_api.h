// libwebp's functions (with its container libraries') as the WebP codec
// calls them: through a table filled when a WebP file is first read or
// written, so that a run over files of other formats does not load the
// three libraries at its start. The headers' inline helpers that call the
// libraries' versioned entry points are called here through those. Where
// the build links libwebp statically (Windows) the table holds the linked
// functions; elsewhere the shared libraries are opened by their versioned
// names.
#pragma once

#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include "codecs/late/late_library.h"

namespace talvik {

// Every function of libwebp, libwebpdemux and libwebpmux the codec calls,
// each under its own name.
#define TALVIK_WEBP_FUNCTIONS(X)     \
  X(WebPConfigInitInternal)          \
  X(WebPConfigLosslessPreset)        \
  X(WebPEncode)                      \
  X(WebPFree)                        \
  X(WebPFreeDecBuffer)               \
  X(WebPGetFeaturesInternal)         \
  X(WebPIAppend)                     \
  X(WebPIDecGetRGB)                  \
  X(WebPIDecode)                     \
  X(WebPIDelete)                     \
  X(WebPInitDecoderConfigInternal)   \
  X(WebPMemoryWrite)                 \
  X(WebPMemoryWriterClear)           \
  X(WebPMemoryWriterInit)            \
  X(WebPPictureFree)                 \
  X(WebPPictureImportRGB)            \
  X(WebPPictureImportRGBA)           \
  X(WebPPictureInitInternal)         \
  X(WebPValidateConfig)
#define TALVIK_WEBPDEMUX_FUNCTIONS(X)    \
  X(WebPAnimDecoderDelete)               \
  X(WebPAnimDecoderGetInfo)              \
  X(WebPAnimDecoderGetNext)              \
  X(WebPAnimDecoderHasMoreFrames)        \
  X(WebPAnimDecoderNewInternal)          \
  X(WebPAnimDecoderOptionsInitInternal)
#define TALVIK_WEBPMUX_FUNCTIONS(X)      \
  X(WebPAnimEncoderAdd)                  \
  X(WebPAnimEncoderAssemble)             \
  X(WebPAnimEncoderDelete)               \
  X(WebPAnimEncoderNewInternal)          \
  X(WebPAnimEncoderOptionsInitInternal)  \
  X(WebPMuxAssemble)                     \
  X(WebPMuxCreateInternal)               \
  X(WebPMuxDelete)                       \
  X(WebPMuxSetChunk)

struct WebpApi {
  TALVIK_WEBP_FUNCTIONS(TALVIK_LATE_MEMBER)
  TALVIK_WEBPDEMUX_FUNCTIONS(TALVIK_LATE_MEMBER)
  TALVIK_WEBPMUX_FUNCTIONS(TALVIK_LATE_MEMBER)

  // The headers' inline helpers, through the table.
  VP8StatusCode GetFeatures(const uint8_t* data, size_t size, WebPBitstreamFeatures* features) const {
    return WebPGetFeaturesInternal(data, size, features, WEBP_DECODER_ABI_VERSION);
  }
  bool InitDecoderConfig(WebPDecoderConfig* config) const {
    return WebPInitDecoderConfigInternal(config, WEBP_DECODER_ABI_VERSION) != 0;
  }
  bool ConfigInit(WebPConfig* config) const {
    return WebPConfigInitInternal(config, WEBP_PRESET_DEFAULT, 75.f, WEBP_ENCODER_ABI_VERSION) != 0;
  }
  bool PictureInit(WebPPicture* picture) const {
    return WebPPictureInitInternal(picture, WEBP_ENCODER_ABI_VERSION) != 0;
  }
  bool AnimDecoderOptionsInit(WebPAnimDecoderOptions* options) const {
    return WebPAnimDecoderOptionsInitInternal(options, WEBP_DEMUX_ABI_VERSION) != 0;
  }
  WebPAnimDecoder* AnimDecoderNew(const WebPData* data, const WebPAnimDecoderOptions* options) const {
    return WebPAnimDecoderNewInternal(data, options, WEBP_DEMUX_ABI_VERSION);
  }
  bool AnimEncoderOptionsInit(WebPAnimEncoderOptions* options) const {
    return WebPAnimEncoderOptionsInitInternal(options, WEBP_MUX_ABI_VERSION) != 0;
  }
  WebPAnimEncoder* AnimEncoderNew(int width, int height, const WebPAnimEncoderOptions* options) const {
    return WebPAnimEncoderNewInternal(width, height, options, WEBP_MUX_ABI_VERSION);
  }
  WebPMux* MuxCreate(const WebPData* data, int copyData) const {
    return WebPMuxCreateInternal(data, copyData, WEBP_MUX_ABI_VERSION);
  }
  void DataClear(WebPData* data) const {
    WebPFree(const_cast<uint8_t*>(data->bytes));
    WebPDataInit(data);
  }
};

// The table, the libraries opened on the first call; raises ImageException
// "WebP error: the library could not be opened" where one of them (or of
// their functions) is missing.
const WebpApi& Webp();

}  // namespace talvik
