// HEIF and AVIF pictures as a source of rows. The library decodes an image
// whole (its coding has no rows to stream), so the source decodes the image
// when its first row is asked for: after the caller has chosen a size, so
// that a stored thumbnail can stand in for the primary image. The library
// applies the file's rotation, mirroring and crop, and the rows are upright
// (orientation 1).
#pragma once

#include <cstdint>

#include "codecs/heif/heif_library.h"
#include "codecs/heif/heif_rows.h"
#include "codecs/heif/heif_stream_reader.h"
#include "imaging/image_source.h"
#include "imaging/size_limits.h"
#include "imaging/stream.h"

namespace talvik {

// The library refuses images (and each of their tiles and planes) with a
// side longer than this (later versions: of more pixels than its square):
// the largest square whose 8-bit red, green and blue fit the raster limit.
// The source checks the exact size of what it decodes itself, before
// decoding.
constexpr int kHeifLibraryLimitSide = 18918;
static_assert(uint64_t{kHeifLibraryLimitSide} * kHeifLibraryLimitSide * kRgbChannels <= kMaxRasterBytes &&
                  uint64_t{kHeifLibraryLimitSide + 1} * (kHeifLibraryLimitSide + 1) * kRgbChannels > kMaxRasterBytes,
              "the library's limit is the largest square the raster limit holds");
// The copies of the decoded image the library holds while it decodes.
constexpr uint32_t kHeldCopies = 3;
// The most stored thumbnails looked at.
constexpr int kMaxHeifThumbnails = 16;

// Rows are red, green, blue and, for an image with an alpha plane, straight
// alpha; 8-bit images give 8-bit samples, deeper ones 16-bit samples. A file
// the library rejects raises "HEIF error: <its reason>"; an image whose
// decoded samples would pass the raster limit raises "Image too large".
class HeifImageSource : public ImageSource {
public:
  // Reads the file's boxes from the stream's position; the stream must
  // outlive the source.
  explicit HeifImageSource(Stream& stream);

  uint32_t StoredWidth() const override { return storedWidth_; }
  uint32_t StoredHeight() const override { return storedHeight_; }
  // Takes the smallest stored thumbnail that has at least minWidth x
  // minHeight pixels, if there is one and it decodes.
  void ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) override;

  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;
  bool DecodesWhole() const override { return true; }
  // The library's image in the rows' samples, and as much again twice for
  // the coded planes and the conversion between them (measured: up to 9
  // bytes a pixel at 8 bits, 25 at 10 bits with alpha).
  uint64_t HeldBytes() const override { return uint64_t{kHeldCopies} * layout_.RowBytes() * layout_.height; }

private:
  void Choose(HeifHandlePtr handle);
  void TryThumbnail(HeifHandlePtr thumbnail);
  void Decode();
  void TakeWarnings();

  HeifStreamReader reader_;
  HeifContextPtr context_;
  HeifHandlePtr primary_;
  HeifHandlePtr thumbnail_;
  const heif_image_handle* chosen_ = nullptr;
  uint32_t storedWidth_ = 0;
  uint32_t storedHeight_ = 0;
  RowLayout layout_;
  bool premultiplied_ = false;
  HeifImagePtr image_;
  HeifPlaneRows planes_;
  int strides_[kRgbaChannels] = {};
  uint32_t rowsRead_ = 0;
};

}  // namespace talvik
