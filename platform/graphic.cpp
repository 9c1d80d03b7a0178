/*
 * Holds a picture either as real pixels in a raster or as just a recorded size and pixel format,
 * from which Raster() builds the pixels on demand. While there are pixels, size and format are
 * read from the raster; otherwise the recorded fields answer. Loading decodes into a separate
 * raster and swaps it in afterwards, and saving hands the raster's bytes to the codec paired with
 * the format. raster_ must point to an object between calls, since HasPixels() dereferences it.
 */
#include "platform/graphic.h"

#include <algorithm>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/error_texts.h"
#include "imaging/exception.h"
#include "imaging/size_limits.h"
#include "platform/file_names.h"
#include "platform/new_file.h"
#include "platform/stretch_draw.h"

namespace talvik {

namespace {

// A reader that marked no pixel keeps no mask in the picture's layout.
void DropUnusedMask(RasterImage& raster) {
  if (raster.HasMask() || raster.DataDescription().MaskBitsPerPixel == 0) return;
  RawImage raw;
  raster.GetRawImage(raw, true);
  FreeRawBuffer(raw.Mask);
  // Pointer, size and bit depth are cleared together before the image goes back, so that the
  // layout does not announce a buffer already freed.
  raw.Mask = nullptr;
  raw.MaskSize = 0;
  raw.Description.MaskBitsPerPixel = 0;
  raster.SetRawImage(raw, true);
}

// Row by row, a piece of a row at a time, so that a very wide image needs
// no row of colours beside the two rasters.
void CopyPixels(RasterImage& source, RasterImage& target) {
  const uint32_t width = static_cast<uint32_t>(source.Width());
  std::vector<Rgba16> piece(std::min(width, kRowPiecePixels));
  for (int y = 0; y < source.Height(); ++y)
    for (uint32_t start = 0; start < width; start += kRowPiecePixels) {
      const int x = static_cast<int>(start);
      const int count = static_cast<int>(std::min(kRowPiecePixels, width - start));
      source.GetRowPart(y, x, count, piece.data());
      target.SetRowPart(y, x, count, piece.data());
    }
}

}  // namespace

namespace {

const PictureCodec& PictureCodecOrRaise(const FormatDescription& format) {
  const PictureCodec* codec = PictureCodecOf(format);
  if (codec == nullptr) throw Exception("Unknown picture extension");
  return *codec;
}

}  // namespace

// Only references to the format and its codec are kept, so both must outlive the picture.
Graphic::Graphic(const FormatDescription& format)
    : format_(format), codec_(PictureCodecOrRaise(format)), raster_(std::make_unique<RasterImage>()) {}

Graphic::~Graphic() = default;

int Graphic::Width() const { return HasPixels() ? raster_->Width() : width_; }

int Graphic::Height() const { return HasPixels() ? raster_->Height() : height_; }

void Graphic::SetSize(int width, int height) {
  if (width < 0 || height < 0) throw ImageException("Invalid Size");
  // Must be read before the raster is replaced: it carries the format of the present pixels over
  // to the ones made later.
  pixelFormat_ = GetPixelFormat();
  raster_ = std::make_unique<RasterImage>();
  width_ = width;
  height_ = height;
}

PixelFormat Graphic::GetPixelFormat() const {
  return HasPixels() ? PixelFormatFromDescription(raster_->DataDescription()) : pixelFormat_;
}

void Graphic::SetPixelFormat(PixelFormat format) {
  pixelFormat_ = format;
  if (!HasPixels()) return;
  auto converted = std::make_unique<RasterImage>();
  converted->SetDescription(DescriptionForPixelFormat(format, static_cast<uint32_t>(raster_->Width()),
                                                      static_cast<uint32_t>(raster_->Height())));
  CopyPixels(*raster_, *converted);
  // The old raster is the source of the copy, so it is let go only once the rows are converted.
  raster_ = std::move(converted);
}

RasterImage& Graphic::Raster() {
  // A size with a zero side gets no pixels, so callers can receive an empty raster.
  if (!HasPixels() && width_ > 0 && height_ > 0)
    raster_->SetDescription(
        DescriptionForPixelFormat(pixelFormat_, static_cast<uint32_t>(width_), static_cast<uint32_t>(height_)));
  return *raster_;
}

void Graphic::LoadFromStream(MemoryStream& stream) {
  stream.SetPosition(0);
  LoadFrom(*codec_.open(stream));
}

void Graphic::LoadFrom(PictureDecoder& opened) {
  auto loaded = std::make_unique<RasterImage>();
  EncodeSettings written;
  std::vector<std::string> warnings;
  // If decoding throws, only locals have been touched and the picture stays as it was. Quality is
  // not taken from the file; the earlier setting remains.
  opened.Decode(*loaded, written, warnings);
  settings_.grayscale = written.grayscale;
  settings_.progressive = written.progressive;
  loadWarnings_ = std::move(warnings);
  DropUnusedMask(*loaded);
  raster_ = std::move(loaded);
  width_ = raster_->Width();
  height_ = raster_->Height();
  pixelFormat_ = PixelFormatFromDescription(raster_->DataDescription());
}

void Graphic::SaveToStream(Stream& stream) {
  if (!HasPixels()) RaiseImageError(StrNoImageToWrite);
  // The writer sees the bitmap's own bytes through a store that borrows them.
  RasterImage store;
  // The borrowed bytes belong to raster_, which must stay in place until the codec has finished
  // writing.
  store.SetRawImage(raster_->Raw(), false);
  EncodeSettings settings;
  settings.quality = settings_.quality;
  settings.progressive = settings_.progressive;
  codec_.write(stream, store, settings);
}

void Graphic::SaveToFile(const std::string& path) {
  MemoryStream encoded;
  SaveToStream(encoded);
  WriteNewFile(PathFromUtf8(path), encoded);
}

void Graphic::UseEncodeSettings(const EncodeSettings& settings) {
  settings_.quality = settings.quality;
  settings_.progressive = settings.progressive;
}

void Graphic::StretchDraw(Graphic& source) {
  RasterImage& target = Raster();
  // A file that keeps no alpha shows partial transparency over black.
  const bool keepStraight = format_.keepsAlpha && target.DataDescription().AlphaBits > 0;
  // Straight alpha needs both a file format that keeps it and a target layout with alpha bits; a
  // 32-bit target of a format without alpha is still drawn over black.
  talvik::StretchDraw(target, source.Raster(), keepStraight ? PartialAlpha::KeepStraight : PartialAlpha::OverBlack);
}

void Graphic::TakeOver(Graphic& other) {
  raster_ = std::move(other.raster_);
  // The other picture gets a fresh empty raster, because a null pointer would break its
  // HasPixels(). Its recorded size stays, so its next Raster() call makes new pixels when neither
  // side is zero.
  other.raster_ = std::make_unique<RasterImage>();
  width_ = other.width_;
  height_ = other.height_;
  pixelFormat_ = other.pixelFormat_;
  Transparent = other.Transparent;
}

const FormatDescription& BuiltFormat(std::string_view name) {
  const FormatDescription* format = FormatNamed(name);
  if (format == nullptr) throw Exception("Unknown picture extension");
  return *format;
}

PixelFormat PixelFormatKeepingAlpha(const RawImageDescription& description) {
  if (description.AlphaBits > 0) return PixelFormat::pf32bit;
  return PixelFormatFromDescription(description);
}

}  // namespace talvik
