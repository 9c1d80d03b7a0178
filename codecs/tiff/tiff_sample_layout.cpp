#include "codecs/tiff/tiff_sample_layout.h"

#include <algorithm>

#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint32_t kMostDirectBits = 16;
constexpr uint32_t kCmykInks = 4;
constexpr uint32_t kPaletteColourSamples = 1;
// Colour map entries are 16-bit; one whose entries all fit in 8 bits was
// written as 8-bit values and is taken as it is.
constexpr uint16_t kEightBitEntryLimit = 256;
constexpr int kEntryShift = 8;
// Interleaved strips up to this size are decoded whole, which lets the
// library use its fastest inflate; larger ones are read row by row.
constexpr uint64_t kMostWholeStripBytes = uint64_t{16} << 20;
// The most pixels a byte of a file streams without question: deflate's
// greatest ratio, as for a picture held whole. A 1-bit file can pack eight
// times as many, but every pixel costs the same time to stream, whatever
// its depth.
constexpr uint64_t kMostPixelsPerFileByte = kMostHeldPixelsPerFileByte;

template <typename T>
T Defaulted(TIFF* tiff, ttag_t tag) {
  T value{};
  Tiff().TIFFGetFieldDefaulted(tiff, tag, &value);
  return value;
}

TiffColourModel ModelOf(TIFF* tiff, uint16_t photometric, uint16_t compression) {
  switch (photometric) {
    case PHOTOMETRIC_MINISBLACK: return TiffColourModel::Grey;
    case PHOTOMETRIC_MINISWHITE: return TiffColourModel::GreyWhite0;
    case PHOTOMETRIC_RGB: return TiffColourModel::Rgb;
    case PHOTOMETRIC_PALETTE: return TiffColourModel::Palette;
    case PHOTOMETRIC_SEPARATED:
      return Defaulted<uint16_t>(tiff, TIFFTAG_INKSET) == INKSET_CMYK ? TiffColourModel::Cmyk
                                                                        : TiffColourModel::LibraryRgba;
    case PHOTOMETRIC_YCBCR:
      // The JPEG codec converts YCbCr to RGB itself when asked.
      if (compression == COMPRESSION_JPEG && Tiff().TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB) == 1)
        return TiffColourModel::Rgb;
      return TiffColourModel::LibraryRgba;
    default: return TiffColourModel::LibraryRgba;
  }
}

uint32_t ColourSamplesOf(TiffColourModel model) {
  switch (model) {
    case TiffColourModel::Rgb: return kRgbChannels;
    case TiffColourModel::Cmyk: return kCmykInks;
    default: return kGreyChannels;
  }
}

void FindAlpha(TIFF* tiff, TiffSampleLayout& layout) {
  uint16_t count = 0;
  uint16_t* kinds = nullptr;
  if (Tiff().TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) != 1 || kinds == nullptr) return;
  const uint32_t extras = std::min<uint32_t>(count, layout.samplesPerPixel - layout.colourSamples);
  for (uint32_t i = 0; i < extras; ++i) {
    if (kinds[i] != EXTRASAMPLE_ASSOCALPHA && kinds[i] != EXTRASAMPLE_UNASSALPHA) continue;
    layout.hasAlpha = true;
    layout.alphaAssociated = kinds[i] == EXTRASAMPLE_ASSOCALPHA;
    layout.alphaSample = layout.colourSamples + i;
    return;
  }
}

void ReadPalette(TiffFile& file, TiffSampleLayout& layout) {
  uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
  if (Tiff().TIFFGetField(file.Handle(), TIFFTAG_COLORMAP, &red, &green, &blue) != 1 || !red || !green || !blue)
    file.RaiseError("a palette image without a colour map");
  const size_t entries = size_t{1} << layout.bits;
  const bool eightBit = std::all_of(red, red + entries, [](uint16_t v) { return v < kEightBitEntryLimit; }) &&
                        std::all_of(green, green + entries, [](uint16_t v) { return v < kEightBitEntryLimit; }) &&
                        std::all_of(blue, blue + entries, [](uint16_t v) { return v < kEightBitEntryLimit; });
  const auto level = [eightBit](uint16_t v) { return static_cast<uint8_t>(eightBit ? v : v >> kEntryShift); };
  layout.palette.resize(entries * kRgbChannels);
  for (size_t i = 0; i < entries; ++i) {
    layout.palette[i * kRgbChannels] = level(red[i]);
    layout.palette[i * kRgbChannels + 1] = level(green[i]);
    layout.palette[i * kRgbChannels + 2] = level(blue[i]);
  }
}

bool ReadDirectly(TiffColourModel model, uint16_t sampleFormat, uint32_t bits, uint16_t compression) {
  return model != TiffColourModel::LibraryRgba && sampleFormat == SAMPLEFORMAT_UINT && bits >= 1 &&
         bits <= kMostDirectBits && compression != COMPRESSION_OJPEG;
}

// The bytes held while rows are read: a band of strips or tiles of every
// plane, or a single row; each plane's band row is whole rows of tiles.
uint64_t BandBytes(TIFF* tiff, const TiffSampleLayout& layout) {
  if (!layout.tiled && !layout.wholeStrips) return static_cast<uint64_t>(Tiff().TIFFScanlineSize64(tiff));
  uint64_t planeRow = static_cast<uint64_t>(Tiff().TIFFScanlineSize64(tiff));
  if (layout.tiled) {
    const uint64_t across = (uint64_t{layout.width} + layout.tileWidth - 1) / layout.tileWidth;
    planeRow = across * static_cast<uint64_t>(Tiff().TIFFTileRowSize64(tiff));
  }
  return planeRow * layout.bandRows * layout.Planes();
}

// A file that declares far more pixels than its bytes can give would be
// read as the library's fill of what is missing, for as long as the image
// is large: such a file keeps the raster limit, as if decoded whole.
void CheckDeclaredPixels(const TiffFile& file, const TiffSampleLayout& layout) {
  const uint64_t pixels = uint64_t{layout.width} * layout.height;
  if (pixels / kMostPixelsPerFileByte > static_cast<uint64_t>(file.Bytes()))
    CheckRasterSize(layout.width, layout.height, TiffRowLayout(layout).RowBytes() / layout.width);
}

void CheckWorkingBytes(TIFF* tiff, const TiffSampleLayout& layout) {
  const uint64_t samples = uint64_t{layout.width} * layout.samplesPerPixel;
  const uint64_t outputRow = uint64_t{layout.width} * kRgbaChannels * sizeof(uint16_t);
  const uint64_t band = BandBytes(tiff, layout);
  if (band == 0 || band > kMaxWholeRowBytes || samples * sizeof(uint16_t) > kMaxWholeRowBytes ||
      outputRow > kMaxWholeRowBytes)
    RaiseImageTooLarge(layout.width, layout.height);
}

void ReadBanding(TiffFile& file, TiffSampleLayout& layout) {
  TIFF* tiff = file.Handle();
  layout.tiled = Tiff().TIFFIsTiled(tiff) != 0;
  if (layout.tiled) {
    uint32_t tileLength = 0;
    if (Tiff().TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &layout.tileWidth) != 1 ||
        Tiff().TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileLength) != 1 || layout.tileWidth == 0 || tileLength == 0)
      file.RaiseError("a tiled image without a tile size");
    layout.bandRows = tileLength;
  } else {
    layout.bandRows = std::clamp<uint32_t>(Defaulted<uint32_t>(tiff, TIFFTAG_ROWSPERSTRIP), 1, layout.height);
    const auto stripBytes = static_cast<uint64_t>(Tiff().TIFFScanlineSize64(tiff)) * layout.bandRows;
    layout.wholeStrips = layout.separatePlanes || stripBytes <= kMostWholeStripBytes;
  }
}

}  // namespace

TiffSampleLayout ReadTiffSampleLayout(TiffFile& file) {
  TIFF* tiff = file.Handle();
  TiffSampleLayout layout;
  uint16_t photometric = 0;
  if (Tiff().TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) != 1 ||
      Tiff().TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) != 1 ||
      Tiff().TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric) != 1)
    file.RaiseError("the image has no size or no colour model");
  if (layout.width == 0 || layout.height == 0) file.RaiseError("the image is empty");
  const auto compression = Defaulted<uint16_t>(tiff, TIFFTAG_COMPRESSION);
  const auto sampleFormat = Defaulted<uint16_t>(tiff, TIFFTAG_SAMPLEFORMAT);
  layout.bits = Defaulted<uint16_t>(tiff, TIFFTAG_BITSPERSAMPLE);
  layout.samplesPerPixel = Defaulted<uint16_t>(tiff, TIFFTAG_SAMPLESPERPIXEL);
  layout.separatePlanes = Defaulted<uint16_t>(tiff, TIFFTAG_PLANARCONFIG) == PLANARCONFIG_SEPARATE;
  layout.model = ModelOf(tiff, photometric, compression);
  if (!ReadDirectly(layout.model, sampleFormat, layout.bits, compression)) layout.model = TiffColourModel::LibraryRgba;
  layout.colourSamples = ColourSamplesOf(layout.model);
  if (layout.samplesPerPixel < layout.colourSamples) file.RaiseError("too few samples per pixel");
  ReadBanding(file, layout);
  if (layout.model == TiffColourModel::LibraryRgba) {
    // The library reads 8-bit colours of the whole pixel itself.
    layout.bits = 8;
    layout.samplesPerPixel = kRgbaChannels;
    layout.separatePlanes = false;
    if (static_cast<uint64_t>(layout.width) * kRgbaChannels > kMaxWholeRowBytes)
      RaiseImageTooLarge(layout.width, layout.height);
    CheckDeclaredPixels(file, layout);
    return layout;
  }
  FindAlpha(tiff, layout);
  if (layout.model == TiffColourModel::Palette) {
    if (layout.colourSamples != kPaletteColourSamples || layout.bits > kMostDirectBits) file.RaiseError("bad palette");
    ReadPalette(file, layout);
  }
  CheckWorkingBytes(tiff, layout);
  CheckDeclaredPixels(file, layout);
  return layout;
}

RowLayout TiffRowLayout(const TiffSampleLayout& layout) {
  RowLayout rows;
  rows.width = layout.width;
  rows.height = layout.height;
  const bool grey = layout.model == TiffColourModel::Grey || layout.model == TiffColourModel::GreyWhite0;
  rows.channels = (grey ? kGreyChannels : kRgbChannels) + (layout.hasAlpha ? 1 : 0);
  const bool wide = layout.bits > 8 && layout.model != TiffColourModel::Palette &&
                    layout.model != TiffColourModel::LibraryRgba;
  rows.sampleBytes = wide ? 2 : 1;
  return rows;
}

}  // namespace talvik
