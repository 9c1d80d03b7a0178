#include "codecs/png/png_raster_description.h"
#include "codecs/png/png_reader.h"
#include "imaging/raster_image.h"

namespace talvik {

void RasterPngReader::InternalRead(Stream& stream, AbstractImage& image) {
  paletteHasAlpha_ = false;
  PngReader::InternalRead(stream, image);
}

// The layout without alpha is the smallest the file can get; a tRNS chunk can
// only make it larger, which SetDescription checks in its turn.
void RasterPngReader::CheckDestinationSize(AbstractImage& image) const {
  if (!descriptionFromFile_ || dynamic_cast<RasterImage*>(&image) == nullptr) return;
  CheckPngRasterSize(Header(), false);
}

void RasterPngReader::ApplyTransparency() {
  PngReader::ApplyTransparency();
  paletteHasAlpha_ = Header().ColorType == kColorTypePalette;
}

void RasterPngReader::DecodeImageData(AbstractImage& image) {
  if (descriptionFromFile_) {
    if (auto* raster = dynamic_cast<RasterImage*>(&image))
      raster->SetDescription(PngRasterDescription(Header(), paletteHasAlpha_ || UseTransparentColor()));
  }
  PngReader::DecodeImageData(image);
}

}  // namespace talvik
