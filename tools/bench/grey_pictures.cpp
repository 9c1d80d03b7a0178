/*
 * Moves grey pictures between files and plain 8-bit samples by way of the program's 16-bit colour
 * rows. Reading loads a picture, looks at all its pixels to choose between copying red and
 * computing luma, and narrows the result to bytes. Writing goes the other way: the samples fill a
 * raster, a PNG or JPEG writer encodes that into memory, and the finished bytes replace the file.
 */
#include "grey_pictures.h"

#include <cmath>

#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/png/png_raster_description.h"
#include "codecs/png/png_writer.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "platform/new_file.h"
#include "platform/picture.h"

namespace talvik {
namespace {

constexpr uint8_t kEightBits = 8;

uint8_t HighByte(uint16_t value) { return static_cast<uint8_t>(value >> 8); }

// Fills a raster of the program's 8-bit grey layout with the picture.
void FillGreyRaster(RasterImage& raster, const GreyPicture& picture) {
  PngHeader header;
  header.Width = picture.width;
  header.Height = picture.height;
  header.BitDepth = kEightBits;
  header.ColorType = 0;  // grey, no alpha
  raster.SetDescription(PngRasterDescription(header, false));
  std::vector<Rgba16> row(picture.width);
  for (uint32_t y = 0; y < picture.height; ++y) {
    for (uint32_t x = 0; x < picture.width; ++x) {
      // Times 257 repeats the byte in both halves, so 128 becomes 0x8080 and 255 becomes 0xFFFF.
      // HighByte then gives back exactly the sample that went in.
      const uint16_t level = static_cast<uint16_t>(picture.samples[size_t{y} * picture.width + x] * 257u);
      row[x] = MakeColor(level, level, level);
    }
    raster.SetRow(static_cast<int>(y), row.data());
  }
}

}  // namespace

GreyPicture ReadGreyPicture(const std::filesystem::path& path) {
  Picture picture;
  picture.LoadFromFile(path.string());
  RasterImage& raster = picture.GetGraphic()->Raster();
  GreyPicture grey;
  grey.width = static_cast<uint32_t>(raster.Width());
  grey.height = static_cast<uint32_t>(raster.Height());
  std::vector<Rgba16> colours(size_t{grey.width} * grey.height);
  for (uint32_t y = 0; y < grey.height; ++y)
    raster.GetRow(static_cast<int>(y), colours.data() + size_t{y} * grey.width);
  bool allGrey = true;
  // Compared at the full 16 bits and over the whole picture: one coloured pixel switches every
  // sample to luma.
  for (const Rgba16& c : colours) allGrey = allGrey && c.red == c.green && c.green == c.blue;
  grey.samples.reserve(colours.size());
  for (const Rgba16& c : colours) {
    if (allGrey) {
      grey.samples.push_back(HighByte(c.red));
    } else {
      // The weights add up to 1, so the rounded result fits a byte; pure red, 255, gives 76.245
      // and is stored as 76.
      const double luma = 0.299 * HighByte(c.red) + 0.587 * HighByte(c.green) + 0.114 * HighByte(c.blue);
      grey.samples.push_back(static_cast<uint8_t>(std::lround(luma)));
    }
  }
  return grey;
}

void WriteGreyPng(const std::filesystem::path& path, const GreyPicture& picture) {
  RasterImage raster;
  FillGreyRaster(raster, picture);
  // The platform's PNG picture would write an 8-bit layout indexed, as the
  // window does: the writer is set up for grey samples instead.
  PngWriter writer;
  writer.GrayOutput = true;
  writer.WordSamples = false;
  MemoryStream bytes;
  writer.WriteImage(&bytes, &raster);
  // Encoding is already complete in memory, so a writer that raises leaves the old file in place.
  // A missing file is no error for remove.
  std::filesystem::remove(path);
  WriteNewFile(path, bytes);
}

void WriteGreyJpeg(const std::filesystem::path& path, const GreyPicture& picture, int quality) {
  RasterImage raster;
  FillGreyRaster(raster, picture);
  JpegWriter writer;
  writer.SetGrayscale(true);
  writer.SetQuality(quality);
  MemoryStream bytes;
  writer.WriteImage(&bytes, &raster);
  // Removed only after encoding, as in WriteGreyPng.
  std::filesystem::remove(path);
  WriteNewFile(path, bytes);
}

}  // namespace talvik
