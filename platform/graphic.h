// A picture of a format the window opens: its raster, its size and pixel
// format, its canvas draw, and loading and saving through the format's
// picture codec (codecs/picture_codec.h), which the registry pairs with the
// format. The platform's bitmap (bitmap.h) is the picture of BMP; every
// other format's picture is of this class itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "codecs/format_description.h"
#include "codecs/picture_codec.h"
#include "imaging/encode_settings.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "platform/pixel_format.h"

namespace talvik {

class Bitmap;

class Graphic {
public:
  // An empty picture of the format, which must have a picture codec
  // ("Unknown picture extension" otherwise).
  explicit Graphic(const FormatDescription& format);
  virtual ~Graphic();
  Graphic(const Graphic&) = delete;
  Graphic& operator=(const Graphic&) = delete;

  int Width() const;
  int Height() const;
  // Records a new size; the pixels are dropped and made again, zero-filled in
  // the pixel format's layout, when they are next needed.
  void SetSize(int width, int height);

  // The format set, or read back from the layout once there are pixels.
  PixelFormat GetPixelFormat() const;
  // Before there are pixels it chooses their layout; with pixels it converts them.
  void SetPixelFormat(PixelFormat format);

  bool HasPixels() const { return raster_->Raw().Data != nullptr; }
  // The pixels, made first when the graphic has a size but none yet.
  RasterImage& Raster();
  const RawImageDescription& Description() const { return raster_->DataDescription(); }

  // Replaces the pixels with the image in the stream (from its first byte);
  // on failure the graphic keeps what it had.
  void LoadFromStream(MemoryStream& stream);
  // The same from a file the format's codec has opened (its header read).
  void LoadFrom(PictureDecoder& opened);
  // The repairs the decoder made in the last load, in the user's words.
  const std::vector<std::string>& LoadWarnings() const { return loadWarnings_; }
  // Encodes the pixels; raises "No image to write" when there are none.
  void SaveToStream(Stream& stream);
  // Encodes into memory, then writes a new file: an existing file is never
  // overwritten and a failed write leaves no file behind.
  void SaveToFile(const std::string& path);

  // Canvas draw: the whole source stretched over the whole graphic.
  void StretchDraw(Graphic& source);

  // The file format the picture reads and writes.
  const FormatDescription& Format() const { return format_; }
  // Takes the quality and the progression, which the picture passes on to
  // its writer (JPEG takes them; the other formats have no such settings).
  void UseEncodeSettings(const EncodeSettings& settings);
  // Read back from the last file loaded: whether it was progressive (passed
  // on to the writer) and grey (not passed on: through the picture, files
  // are written in colour).
  bool Progressive() const { return settings_.progressive; }
  bool Grayscale() const { return settings_.grayscale; }
  int Quality() const { return settings_.quality; }
  // This picture as a bitmap, when it is one; null otherwise.
  virtual Bitmap* AsBitmap() { return nullptr; }

  // Moves the other graphic's pixels and settings here (the bitmap view of a
  // PNG or JPEG picture keeps its raster).
  void TakeOver(Graphic& other);

  bool Transparent = false;

private:
  const FormatDescription& format_;
  const PictureCodec& codec_;
  EncodeSettings settings_;
  std::unique_ptr<RasterImage> raster_;
  int width_ = 0;
  int height_ = 0;
  PixelFormat pixelFormat_ = PixelFormat::pfDevice;
  std::vector<std::string> loadWarnings_;
};

// The description of a format the platform's own classes need; raises
// "Unknown picture extension" when this build does not have the format.
const FormatDescription& BuiltFormat(std::string_view name);

// The pixel format that keeps a source's colours and transparency: 32 bit for
// any layout with alpha, otherwise the format read back from the layout.
PixelFormat PixelFormatKeepingAlpha(const RawImageDescription& description);

}  // namespace talvik
