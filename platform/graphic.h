// A picture of one class (bitmap, PNG, JPEG): its raster, its size and pixel
// format, its canvas draw, and loading and saving through the codec of the
// class's format, which the format's description offers (readPicture and
// writePicture, codecs/format_description.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "codecs/format_description.h"
#include "imaging/encode_settings.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "platform/pixel_format.h"

namespace talvik {

class Bitmap;

class Graphic {
public:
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
  // The repairs the decoder made in the last load, in the user's words.
  const std::vector<std::string>& LoadWarnings() const { return loadWarnings_; }
  // Encodes the pixels; raises "No image to write" when there are none.
  void SaveToStream(Stream& stream);
  // Encodes into memory, then writes a new file: an existing file is never
  // overwritten and a failed write leaves no file behind.
  void SaveToFile(const std::string& path);

  // Canvas draw: the whole source stretched over the whole graphic.
  void StretchDraw(Graphic& source);

  // The file format the class reads and writes.
  const FormatDescription& Format() const { return format_; }
  // Takes the settings the class passes on to its writer (the JPEG
  // picture's quality and progression); the others have none.
  virtual void UseEncodeSettings(const EncodeSettings& settings);
  // This picture as a bitmap, when it is one; null otherwise.
  virtual Bitmap* AsBitmap() { return nullptr; }

  // Moves the other graphic's pixels and settings here (the bitmap view of a
  // PNG or JPEG picture keeps its raster).
  void TakeOver(Graphic& other);

  bool Transparent = false;

protected:
  explicit Graphic(const FormatDescription& format);

  // Through the format's picture codec; a class overrides them to give the
  // raster a layout first or to keep settings the file tells. ReadFrom puts
  // the decoder's warnings into `warnings`.
  virtual void ReadFrom(MemoryStream& stream, RasterImage& raster, std::vector<std::string>& warnings);
  virtual void WriteTo(Stream& stream, RasterImage& raster);

private:
  const FormatDescription& format_;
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
