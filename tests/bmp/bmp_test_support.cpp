/*
 * Wraps the BMP reader and writer in one-call helpers that pass the file bytes through a memory
 * stream. One reading path lets the file choose the image's layout: the short ReadBmp overload
 * prepares a reader and hands over to the longer one, and ReadError goes the same way. The other
 * path, DecodeExactly, gives the image a 64-bit layout beforehand and then collects its colours
 * through GetColor.
 */
#include "bmp_test_support.h"

#include <cstdio>

#include "codecs/bmp/bmp_writer.h"
#include "imaging/exception.h"

namespace talvik::testing {

void ReadBmp(const std::vector<uint8_t>& bytes, RasterImage& image, ReaderMaskMode mode) {
  BmpReader reader;
  reader.SetMaskMode(mode);
  ReadBmp(bytes, image, reader);
}

void ReadBmp(const std::vector<uint8_t>& bytes, RasterImage& image, BmpReader& reader) {
  MemoryStream stream = StreamOf(bytes);
  // Set on the caller's reader too, overwriting whatever it held before.
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, image);
}

StoredRaster StoredBytes(const RasterImage& image) { return {RasterBytes(image), MaskBytes(image), image.HasMask()}; }

RawImageDescription Rgba64Description() {
  RawImageDescription d;
  d.Format = RawImageFormat::fmtRGBA;
  d.Depth = 64;
  d.BitsPerPixel = 64;
  d.LineEnd = RawImageLineEnd::endDWord;
  d.RedBits = d.GreenBits = d.BlueBits = d.AlphaBits = 16;
  d.RedShift = 0;
  d.GreenShift = 16;
  d.BlueShift = 32;
  d.AlphaShift = 48;
  return d;
}

DecodedImage DecodeExactly(const std::vector<uint8_t>& bytes) {
  MemoryStream stream = StreamOf(bytes);
  RasterImage image;
  // Has to precede ReadImage, so that the wide layout is in place when the pixels are stored.
  image.SetDescription(Rgba64Description());
  BmpReader reader;
  reader.ReadImage(&stream, image);
  DecodedImage decoded{image.Width(), image.Height(), {}};
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) decoded.colors.push_back(image.GetColor(x, y));
  return decoded;
}

std::vector<uint8_t> WriteBmp(AbstractImage& image, uint8_t depth, bool rle) {
  BmpWriter writer;
  writer.SetColorDepth(depth);
  writer.CompressRLE = rle;
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  return stream.Bytes();
}

std::string ReadError(const std::vector<uint8_t>& bytes) {
  RasterImage image;
  // Exceptions of other types pass through to the calling test.
  try {
    ReadBmp(bytes, image);
  } catch (const ImageException& e) {
    return e.Message();
  }
  return "";
}

std::string ColorText(const Rgba16& c) {
  char text[40];
  std::snprintf(text, sizeof text, "(%04X %04X %04X %04X)", c.red, c.green, c.blue, c.alpha);
  return text;
}

}  // namespace talvik::testing
