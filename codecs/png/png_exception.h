#pragma once

#include "imaging/exception.h"

namespace talvik {

// Failures of the PNG reader and writer: broken chunks, unsupported headers,
// impossible palettes.
class PNGImageException : public ImageException {
public:
  using ImageException::ImageException;
};

}  // namespace talvik
