#include "road/thumbnail_source.h"

#include "codecs/bmp/bmp_reader.h"
#include "codecs/jpeg/jpeg_row_decoder.h"
#include "codecs/png/png_row_decoder.h"
#include "platform/file_names.h"
#include "platform/jpeg_graphic.h"
#include "platform/png_graphic.h"

namespace talvik {

ThumbnailSource::ThumbnailSource(const std::string& path) : path_(path) {
  // The picture classes decide by the extension, as for every load.
  const std::unique_ptr<Graphic> kind = CreateGraphicForExtension(ExtensionOfPath(path));
  streamed_ = OpenStream(*kind);
  if (streamed_) {
    width_ = rows_->Layout().width;
    height_ = rows_->Layout().height;
  } else if (!PeekSize(*kind)) {
    // The whole decode tells what is wrong with the file.
    Rows();
  }
}

ThumbnailSource::~ThumbnailSource() = default;

bool ThumbnailSource::OpenStream(Graphic& kind) {
#if TALVIK_WITH_JPEG
  if (dynamic_cast<JpegGraphic*>(&kind)) {
    file_ = std::make_unique<FileStream>(PathFromUtf8(path_), FileMode::OpenRead);
    auto jpeg = std::make_unique<JpegRowDecoder>(*file_);
    jpeg_ = jpeg.get();
    rows_ = std::move(jpeg);
    return true;
  }
#endif
  if (dynamic_cast<PngGraphic*>(&kind)) {
    file_ = std::make_unique<FileStream>(PathFromUtf8(path_), FileMode::OpenRead);
    auto png = std::make_unique<PngRowDecoder>(*file_);
    if (png->Interlaced()) {
      width_ = png->Layout().width;
      height_ = png->Layout().height;
      file_.reset();
      return false;
    }
    rows_ = std::move(png);
    return true;
  }
  return false;
}

bool ThumbnailSource::PeekSize(Graphic& kind) {
  if (width_ != 0) return true;
  if (dynamic_cast<Bitmap*>(&kind) == nullptr) return false;
  FileStream file(PathFromUtf8(path_), FileMode::OpenRead);
  const Point size = BmpReader().PeekImageSize(file);
  width_ = static_cast<uint32_t>(size.x);
  height_ = static_cast<uint32_t>(size.y);
  return width_ != 0 && height_ != 0;
}

void ThumbnailSource::DecodeWhole() {
  whole_.LoadFromFile(path_);
  rows_ = std::make_unique<RasterRowSource>(whole_.GetBitmap().Raster());
  width_ = rows_->Layout().width;
  height_ = rows_->Layout().height;
}

RowSource& ThumbnailSource::Rows() {
  if (!rows_) DecodeWhole();
  return *rows_;
}

bool ThumbnailSource::AbsorbedWhole() const {
#if TALVIK_WITH_JPEG
  if (jpeg_) return jpeg_->HasMultipleScans();
#endif
  return false;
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
