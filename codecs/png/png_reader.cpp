#include "codecs/png/png_reader.h"

#include <algorithm>
#include <array>
#include <climits>
#include <exception>

#include "codecs/png/png_samples.h"
#include "codecs/png/png_header_check.h"
#include "codecs/png/png_raster_description.h"
#include "imaging/big_endian.h"
#include "imaging/error_texts.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// Pixels converted and stored at a time.
constexpr size_t kPeekSizeOffset = 16;  // signature, IHDR length and code

// How decoded pixels reach the image, chosen once the colour chunks are
// known: palette indexes into an image in palette mode, colours otherwise.
class ImageStore {
public:
  ImageStore(const PngHeader& header, const png::ColorChunks& colors, const Palette& palette, AbstractImage& image)
      : header_(header), layout_(png::SampleLayoutOf(header.ColorType, header.BitDepth)), image_(image) {
    if (header.ColorType == kColorTypePalette)
      setter_ = image.PaletteMode() ? Setter::Indexes : Setter::PaletteColors;
    else
      setter_ = colors.UseTransparentColor() ? Setter::ColorsWithKey : Setter::Colors;
    colors.Use(colors_, palette);
  }

  // Every pass of the image data.
  void StorePasses(PngDecoder& decoder) {
    for (const png::PngPass& pass : png::PassesOf(header_.Width, header_.Height, header_.InterlaceMethod)) {
      const size_t rowBytes = static_cast<size_t>(png::RowBytes(pass.pixels, layout_));
      if (rowBytes == 0 || pass.rows == 0) continue;
      decoder.BeginPass(rowBytes);
      for (uint32_t r = 0; r < pass.rows; ++r) StoreRow(pass, r * pass.stepY + pass.startY, decoder.NextRow());
    }
    decoder.ReleaseRows();
  }

private:
  enum class Setter { Indexes, PaletteColors, Colors, ColorsWithKey };

  void StoreRow(const png::PngPass& pass, uint32_t y, const uint8_t* row) {
    png::SampleReader samples(row, layout_);
    const int py = static_cast<int>(y);
    if (setter_ == Setter::Indexes) {
      for (uint32_t rx = 0; rx < pass.pixels; ++rx)
        image_.SetIndex(static_cast<int>(rx * pass.stepX + pass.startX), py, static_cast<int>(samples.Next()));
      return;
    }
    if (pass.FullRows()) {
      if (setter_ == Setter::Colors &&
          png::StoreRowDirect(image_, header_.ColorType, header_.BitDepth, py, row, pass.pixels))
        return;
      StoreFullRow(y, pass.pixels, samples);
      return;
    }
    for (uint32_t rx = 0; rx < pass.pixels; ++rx) {
      const uint64_t raw = samples.Next();
      Rgba16 color;
      if (!colors_.Color(raw, color)) RaiseIndexError(StrPalette, static_cast<int>(raw));
      image_.SetColor(static_cast<int>(rx * pass.stepX + pass.startX), py, color);
    }
  }

  // Stores a whole row in pieces; a bad palette index still leaves the
  // pixels before it stored, exactly as pixel-by-pixel storing would.
  void StoreFullRow(uint32_t y, uint32_t pixels, png::SampleReader& samples) {
    rowColors_.resize(std::min(pixels, kRowPiecePixels));
    const int py = static_cast<int>(y);
    for (uint32_t x = 0; x < pixels; x += kRowPiecePixels) {
      const uint32_t count = std::min(kRowPiecePixels, pixels - x);
      for (uint32_t i = 0; i < count; ++i) {
        const uint64_t raw = samples.Next();
        if (!colors_.Color(raw, rowColors_[i])) {
          image_.SetRowPart(py, static_cast<int>(x), static_cast<int>(i), rowColors_.data());
          RaiseIndexError(StrPalette, static_cast<int>(raw));
        }
      }
      image_.SetRowPart(py, static_cast<int>(x), static_cast<int>(count), rowColors_.data());
    }
  }

  const PngHeader& header_;
  png::SampleLayout layout_;
  AbstractImage& image_;
  Setter setter_ = Setter::Colors;
  png::PixelColors colors_;
  // The colours of one piece of a row.
  std::vector<Rgba16> rowColors_;
};

bool ReadsSignature(Stream& stream) {
  std::array<uint8_t, PngSignature.size()> signature{};
  return stream.Read(signature.data(), signature.size()) == signature.size() && signature == PngSignature;
}

}  // namespace

int64_t DecodePngImage(PngDecoder& decoder, Palette& palette, AbstractImage& image,
                       const std::function<void(const png::ColorChunks&)>& chooseLayout) {
  const png::ColorChunks& colors = decoder.Colors();
  decoder.StartImageData(&palette);
  // The rows are stored as the image data passes. A palette file whose PLTE
  // chunk has not come yet waits for the end of the walk.
  bool decoded = false;
  std::exception_ptr imageFailure;
  if (decoder.Header().ColorType != kColorTypePalette || colors.PaletteSeen()) {
    try {
      chooseLayout(colors);
      ImageStore(decoder.Header(), colors, palette, image).StorePasses(decoder);
      decoded = true;
    } catch (...) {
      if (decoder.WalkFailed()) throw;
      imageFailure = std::current_exception();
    }
  }
  decoder.ReleaseRows();
  // A broken chunk is told before what went wrong with the image data.
  decoder.ReadChunksToEnd();
  const int64_t end = decoder.Position();
  if (!decoder.ColoursChangedLate()) {
    if (imageFailure) std::rethrow_exception(imageFailure);
    if (decoded) return end;
  }
  // The colours of PLTE or tRNS chunks after the image data count too: the
  // image data is decoded again with them.
  colors.CheckPaletteSeen();
  decoder.RestartImageData();
  chooseLayout(colors);
  ImageStore(decoder.Header(), colors, palette, image).StorePasses(decoder);
  return end;
}

void DecodePngIntoRaster(PngDecoder& decoder, Palette& palette, RasterImage& raster) {
  const PngHeader& header = decoder.Header();
  ValidatePngHeader(header);
  // The layout without alpha is the smallest the file can get; a tRNS chunk
  // can only make it larger, which SetDescription checks in its turn.
  CheckPngRasterSize(header, false);
  raster.SetSize(static_cast<int>(header.Width), static_cast<int>(header.Height));
  DecodePngImage(decoder, palette, raster, [&](const png::ColorChunks& colors) {
    raster.SetDescription(PngRasterDescription(header, colors.HasTransparency()));
  });
}

PngReader::PngReader() = default;
PngReader::~PngReader() = default;

bool PngReader::InternalCheck(Stream& stream) {
  PngDecoder check(stream);
  const bool readable = check.ReadHeader();
  header_ = check.Header();
  return readable;
}

void PngReader::InternalOpen(Stream& stream) {
  ValidatePngHeader(header_);
  decoder_ = std::make_unique<PngDecoder>(stream, header_);
}

Point PngReader::OpenedSize() const {
  return Point{static_cast<int32_t>(header_.Width), static_cast<int32_t>(header_.Height)};
}

Point PngReader::PeekImageSize(Stream& stream) {
  const int64_t start = stream.Position();
  if (!ReadsSignature(stream)) return Point{0, 0};
  if (stream.Seek(start + static_cast<int64_t>(kPeekSizeOffset), SeekOrigin::Begin) !=
      start + static_cast<int64_t>(kPeekSizeOffset))
    return Point{0, 0};
  std::array<uint8_t, 8> size{};
  if (stream.Read(size.data(), size.size()) != size.size()) return Point{0, 0};
  const uint32_t width = ReadBigEndian32(size.data());
  const uint32_t height = ReadBigEndian32(size.data() + 4);
  if (width > INT_MAX || height > INT_MAX) return Point{0, 0};
  return Point{static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

void PngReader::CheckDestinationSize(AbstractImage&) const {}

void PngReader::ChooseLayout(AbstractImage&, const png::ColorChunks&) {}

void PngReader::InternalRead(Stream& stream, AbstractImage& image) {
  // The decoder goes with the read, however it ends, giving back what it
  // read ahead.
  std::unique_ptr<PngDecoder> decoder = std::move(decoder_);
  CheckDestinationSize(image);
  image.SetSize(static_cast<int>(header_.Width), static_cast<int>(header_.Height));
  // PLTE entries go into the image's palette when the image is in palette
  // mode, into a palette of the reader's own otherwise.
  Palette own(0);
  Palette& palette = image.PaletteMode() ? *image.GetPalette() : own;
  decoder->ReadChunksBeforeImageData(palette, nullptr);
  const int64_t end =
      DecodePngImage(*decoder, palette, image, [&](const png::ColorChunks& colors) { ChooseLayout(image, colors); });
  decoder.reset();
  // Nothing after IEND is read.
  stream.SetPosition(end);
}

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

void RasterPngReader::ChooseLayout(AbstractImage& image, const png::ColorChunks& colors) {
  paletteHasAlpha_ = colors.PaletteHasAlpha();
  if (!descriptionFromFile_) return;
  if (auto* raster = dynamic_cast<RasterImage*>(&image))
    raster->SetDescription(PngRasterDescription(Header(), colors.HasTransparency()));
}

}  // namespace talvik
