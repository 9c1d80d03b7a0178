// The libjxl objects as owning pointers, and its failures as our messages.
#pragma once

#include <memory>
#include <string>

#include "codecs/jxl/jxl_api.h"

namespace talvik {

struct JxlDecoderRelease {
  void operator()(JxlDecoder* decoder) const { Jxl().JxlDecoderDestroy(decoder); }
};
struct JxlEncoderRelease {
  void operator()(JxlEncoder* encoder) const { Jxl().JxlEncoderDestroy(encoder); }
};
using JxlDecoderPtr = std::unique_ptr<JxlDecoder, JxlDecoderRelease>;
using JxlEncoderPtr = std::unique_ptr<JxlEncoder, JxlEncoderRelease>;

// Raises ImageException "JPEG XL error: <reason>".
[[noreturn]] void RaiseJxlError(const std::string& reason);

}  // namespace talvik
