// The JPEG writer: compresses an image with libjpeg into a JFIF file,
// sequential or progressive, in colour or grey. Apart from these settings
// and the quality, everything in the file is the library's default.
#pragma once

#include <cstdint>

#include "imaging/encode_settings.h"
#include "imaging/image_handler.h"

namespace talvik {

class JpegWriter : public ImageWriter {
public:
  // 1 to 100, held in 8 bits; the library takes 0 as 1 and anything above
  // 100 as 100. Values outside 0..255 are limited to that range first.
  int Quality() const { return quality_; }
  void SetQuality(int quality);
  bool Progressive() const { return progressive_; }
  void SetProgressive(bool on) { progressive_ = on; }
  bool Grayscale() const { return grayscale_; }
  void SetGrayscale(bool on) { grayscale_ = on; }

protected:
  // Writes a memory stream directly; any other stream gets a copy of the
  // file built in memory.
  void InternalWrite(Stream& stream, AbstractImage& image) override;

private:
  static constexpr uint8_t kDefaultQuality = talvik::kDefaultQuality;

  uint8_t quality_ = kDefaultQuality;
  bool progressive_ = false;
  bool grayscale_ = false;
};

}  // namespace talvik
