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
  if (!OpenStream(path, *kind)) DecodeWhole(path);
  width_ = rows_->Layout().width;
  height_ = rows_->Layout().height;
}

ThumbnailSource::~ThumbnailSource() = default;

bool ThumbnailSource::OpenStream(const std::string& path, Graphic& kind) {
#if TALVIK_WITH_JPEG
  if (dynamic_cast<JpegGraphic*>(&kind)) {
    file_ = std::make_unique<FileStream>(PathFromUtf8(path), FileMode::OpenRead);
    auto jpeg = std::make_unique<JpegRowDecoder>(*file_);
    jpeg_ = jpeg.get();
    rows_ = std::move(jpeg);
    return true;
  }
#endif
  if (dynamic_cast<PngGraphic*>(&kind)) {
    file_ = std::make_unique<FileStream>(PathFromUtf8(path), FileMode::OpenRead);
    auto png = std::make_unique<PngRowDecoder>(*file_);
    if (png->Interlaced()) {
      file_.reset();
      return false;
    }
    rows_ = std::move(png);
    return true;
  }
  return false;
}

void ThumbnailSource::DecodeWhole(const std::string& path) {
  whole_.LoadFromFile(path);
  rows_ = std::make_unique<RasterRowSource>(whole_.GetBitmap().Raster());
}

int ThumbnailSource::Orientation() const {
#if TALVIK_WITH_JPEG
  if (jpeg_) return jpeg_->Orientation();
#endif
  return 1;
}

void ThumbnailSource::ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) {
#if TALVIK_WITH_JPEG
  if (!jpeg_) return;
  unsigned chosen = 1;
  for (unsigned denominator : JpegRowDecoder::kScaleDenominators) {
    const JpegScaledSize scaled = JpegRowDecoder::ScaledSize(jpeg_->FileWidth(), jpeg_->FileHeight(), denominator);
    if (scaled.width >= minWidth && scaled.height >= minHeight) chosen = denominator;
  }
  jpeg_->SetScaleDenominator(chosen);
#else
  (void)minWidth;
  (void)minHeight;
#endif
}

}  // namespace talvik
