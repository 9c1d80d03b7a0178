// What a TIFF file's first image holds, read from its tags and checked
// before anything is allocated: how samples are stored and what rows they
// become.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/tiff/tiff_file.h"
#include "imaging/row_source.h"

namespace talvik {

// How the colour samples are turned into rows.
enum class TiffColourModel {
  Grey,        // black is 0
  GreyWhite0,  // white is 0
  Rgb,
  Palette,
  Cmyk,
  // Anything else the library can turn into 8-bit colours itself
  // (uncompressed YCbCr, CIE L*a*b*, LogLuv ...).
  LibraryRgba,
};

struct TiffSampleLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  TiffColourModel model = TiffColourModel::Rgb;
  uint32_t bits = 8;              // per sample
  uint32_t samplesPerPixel = 1;   // colour samples and extra samples
  uint32_t colourSamples = 1;     // 1 grey and palette, 3 RGB, 4 CMYK
  bool separatePlanes = false;    // one plane per sample
  bool tiled = false;
  // Strips read whole (always for separate planes; interleaved strips when
  // small enough), else row by row.
  bool wholeStrips = false;
  uint32_t tileWidth = 0;         // tiled only
  uint32_t bandRows = 1;          // rows per strip, or the tiles' length
  bool hasAlpha = false;
  bool alphaAssociated = false;   // colours multiplied by alpha
  uint32_t alphaSample = 0;       // index of the alpha sample in a pixel
  // Palette only: the entries as 8-bit red, green, blue triples.
  std::vector<uint8_t> palette;

  uint32_t Planes() const { return separatePlanes ? samplesPerPixel : 1; }
  uint32_t SamplesPerPlanePixel() const { return separatePlanes ? 1 : samplesPerPixel; }
};

// Reads and checks the tags of the file's current image. A JPEG-compressed
// YCbCr file is set to hand out RGB. Raises "Image too large (W x H)" past
// the raster limit or when rows or bands outgrow the working memory, and
// "TIFF error: ..." for what cannot be read.
TiffSampleLayout ReadTiffSampleLayout(TiffFile& file);

// The rows a layout becomes: grey, grey and alpha, RGB or RGBA; 16-bit
// samples for more than 8 bits (palette and library colours stay 8-bit).
RowLayout TiffRowLayout(const TiffSampleLayout& layout);

}  // namespace talvik
