// WebP library results as our messages.
#pragma once

#include "codecs/webp/webp_api.h"

namespace talvik {

// Raises ImageException "WebP error: <the decoder's reason>" ("bitstream
// error", "not enough data" for a file cut short, ...).
[[noreturn]] void RaiseWebpError(VP8StatusCode status);

// Raises ImageException "WebP encoder error: <the encoder's reason>".
[[noreturn]] void RaiseWebpEncoderError(WebPEncodingError error);

}  // namespace talvik
