#include "road/thumbnail_source.h"

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "codecs/png/png_row_decoder.h"
#include "platform/file_names.h"
#include "platform/jpeg_graphic.h"
#include "platform/png_graphic.h"

namespace talvik {

ThumbnailSource::ThumbnailSource(const std::string& path) {
  // The picture classes decide by the extension, as for every load.
  const std::unique_ptr<Graphic> kind = CreateGraphicForExtension(ExtensionOfPath(path));
  if (dynamic_cast<JpegGraphic*>(kind.get())) {
    file_ = std::make_unique<FileStream>(PathFromUtf8(path), FileMode::OpenRead);
    jpeg_ = std::make_unique<JpegRowDecoder>(*file_);
    rows_ = jpeg_.get();
    width_ = jpeg_->FileWidth();
    height_ = jpeg_->FileHeight();
    return;
  }
  if (dynamic_cast<PngGraphic*>(kind.get())) {
    file_ = std::make_unique<FileStream>(PathFromUtf8(path), FileMode::OpenRead);
    png_ = std::make_unique<PngRowDecoder>(*file_);
    if (!png_->Interlaced()) {
      rows_ = png_.get();
      width_ = png_->Layout().width;
      height_ = png_->Layout().height;
      return;
    }
    png_.reset();
    file_.reset();
  }
  DecodeWhole(path);
}

ThumbnailSource::~ThumbnailSource() = default;

void ThumbnailSource::DecodeWhole(const std::string& path) {
  whole_.LoadFromFile(path);
  raster_ = std::make_unique<RasterRowSource>(whole_.GetBitmap().Raster());
  rows_ = raster_.get();
  width_ = raster_->Layout().width;
  height_ = raster_->Layout().height;
}

int ThumbnailSource::Orientation() const { return jpeg_ ? jpeg_->Orientation() : 1; }

void ThumbnailSource::ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) {
  if (!jpeg_) return;
  unsigned chosen = 1;
  for (unsigned denominator : JpegRowDecoder::kScaleDenominators) {
    const JpegScaledSize scaled = JpegRowDecoder::ScaledSize(width_, height_, denominator);
    if (scaled.width >= minWidth && scaled.height >= minHeight) chosen = denominator;
  }
  jpeg_->SetScaleDenominator(chosen);
}

}  // namespace talvik
