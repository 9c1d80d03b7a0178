/*
 * Writes TIFF files through libtiff with samples computed from shape, position and channel, so a
 * test can call the same functions for the expected values. Each page gets its tags, then its
 * strips or tiles built from packed rows, then its directory is written. A version that returns
 * bytes goes through a temporary file. Refusals by libtiff while creating the file or writing
 * rows, tiles or directories become exceptions.
 */
#include "tests/support/tiff_fixtures.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

namespace talvik::testing {

namespace {

constexpr uint32_t kJpegQuality = 90;

// The shift needs bits below 32; 8 bits give 255.
uint32_t MaxValue(const TiffShape& shape) { return (uint32_t{1} << shape.bits) - 1; }

// Writes 16-bit samples in native order, and other depths as bits packed from the top of each
// byte. Bits are only ever set, so the row must start zeroed. With 4 bits, index 1 and value 5,
// bits 5 and 7 are set, adding 0x05 to byte 0.
void PutSample(std::vector<uint8_t>& row, uint32_t index, uint32_t bits, uint32_t value) {
  if (bits == 16) {
    const auto wide = static_cast<uint16_t>(value);
    std::memcpy(row.data() + 2 * index, &wide, sizeof wide);
    return;
  }
  for (uint32_t b = 0; b < bits; ++b) {
    const uint64_t at = uint64_t{index} * bits + b;
    if ((value >> (bits - 1 - b)) & 1u) row[at / 8] |= static_cast<uint8_t>(0x80u >> (at % 8));
  }
}

// The samples of `count` pixels from (x0, y) of plane `plane` (every
// sample of the pixel when planes are not separate).
std::vector<uint8_t> PackedRow(const TiffShape& shape, uint32_t x0, uint32_t count, uint32_t y, uint32_t plane,
                               size_t bytes) {
  std::vector<uint8_t> row(bytes, 0);
  const uint32_t perPixel = shape.separatePlanes ? 1 : shape.Samples();
  // Pixels beyond the right edge are left zero, which pads the last tile of a row.
  for (uint32_t i = 0; i < count && x0 + i < shape.width; ++i)
    for (uint32_t s = 0; s < perPixel; ++s)
      PutSample(row, i * perPixel + s, shape.bits,
                TiffFixtureSample(shape, x0 + i, y, shape.separatePlanes ? plane : s));
  return row;
}

// Has to run before any pixel data, because the row and tile sizes libtiff reports are worked out
// from these tags.
void SetTags(TIFF* tiff, const TiffShape& shape, uint32_t width, uint32_t height) {
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, shape.bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, shape.Samples());
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, shape.photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, shape.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, shape.compression);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, shape.orientation);
  if (shape.HasAlpha()) {
    const uint16_t kind = shape.alpha;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
  }
  if (shape.photometric == PHOTOMETRIC_SEPARATED) TIFFSetField(tiff, TIFFTAG_INKSET, INKSET_CMYK);
  if (shape.photometric == PHOTOMETRIC_YCBCR) {
    if (shape.compression == COMPRESSION_JPEG) {
      TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, kJpegQuality);
      // Lets the rows be handed over as RGB, with libtiff converting to YCbCr itself. The JPEG
      // tags belong to the codec, so they are accepted only after the compression has been set.
      TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    } else {
      // One chroma pair per pixel, matching rows of three samples per pixel; the TIFF default of 2
      // by 2 would need another layout.
      TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 1, 1);
    }
  }
  if (shape.photometric == PHOTOMETRIC_PALETTE) {
    const size_t entries = size_t{1} << shape.bits;
    // libtiff takes the colour map as three separate arrays, each with one entry per possible
    // index: 16 entries at 4 bits.
    std::vector<uint16_t> maps[3];
    for (uint32_t c = 0; c < 3; ++c)
      for (size_t i = 0; i < entries; ++i) maps[c].push_back(TiffFixturePaletteEntry(c, static_cast<uint32_t>(i)));
    TIFFSetField(tiff, TIFFTAG_COLORMAP, maps[0].data(), maps[1].data(), maps[2].data());
  }
  if (!shape.icc.empty()) TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(shape.icc.size()), shape.icc.data());
  if (!shape.xmp.empty())
    TIFFSetField(tiff, TIFFTAG_XMLPACKET, static_cast<uint32_t>(shape.xmp.size()), shape.xmp.data());
  if (shape.tileSide != 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, shape.tileSide);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, shape.tileSide);
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, shape.rowsPerStrip);
  }
}

void WriteStrips(TIFF* tiff, const TiffShape& shape) {
  const uint32_t planes = shape.separatePlanes ? shape.Samples() : 1;
  const auto bytes = static_cast<size_t>(TIFFScanlineSize(tiff));
  // Separate planes are written one whole plane after another, with rows ascending inside each.
  // Interleaved images make a single round with plane 0.
  for (uint32_t p = 0; p < planes; ++p)
    for (uint32_t y = 0; y < shape.height; ++y) {
      std::vector<uint8_t> row = PackedRow(shape, 0, shape.width, y, p, bytes);
      if (TIFFWriteScanline(tiff, row.data(), y, static_cast<uint16_t>(p)) < 0)
        throw std::runtime_error("libtiff refused a fixture row");
    }
}

void WriteTiles(TIFF* tiff, const TiffShape& shape) {
  const uint32_t planes = shape.separatePlanes ? shape.Samples() : 1;
  const auto rowBytes = static_cast<size_t>(TIFFTileRowSize(tiff));
  for (uint32_t p = 0; p < planes; ++p)
    for (uint32_t ty = 0; ty < shape.height; ty += shape.tileSide)
      for (uint32_t tx = 0; tx < shape.width; tx += shape.tileSide) {
        std::vector<uint8_t> tile;
        for (uint32_t y = ty; y < ty + shape.tileSide; ++y) {
          // Tiles are stored at full size, so rows below the image need filler and repeat the
          // tile's first row. At height 20 and side 16, the second tile row fills rows 20 to 31
          // with row 16.
          const std::vector<uint8_t> row = PackedRow(shape, tx, shape.tileSide, y < shape.height ? y : ty, p, rowBytes);
          tile.insert(tile.end(), row.begin(), row.end());
        }
        const uint32_t index = TIFFComputeTile(tiff, tx, ty, 0, static_cast<uint16_t>(p));
        if (TIFFWriteEncodedTile(tiff, index, tile.data(), static_cast<tmsize_t>(tile.size())) < 0)
          throw std::runtime_error("libtiff refused a fixture tile");
      }
}

}  // namespace

uint32_t TiffFixtureSample(const TiffShape& shape, uint32_t x, uint32_t y, uint32_t s) {
  const uint32_t maxValue = MaxValue(shape);
  const auto level = [&](uint32_t salt) {
    // Unsigned 64-bit arithmetic makes any wraparound well defined, so a position gives the same
    // level everywhere. The remainder keeps it within 0 to maxValue.
    const uint64_t mixed = (uint64_t{x} * 37 + uint64_t{y} * 101 + salt * 53) * 2654435761u;
    return static_cast<uint32_t>((mixed >> 7) % (uint64_t{maxValue} + 1));
  };
  // Alpha reaches 0 and full on the first and last columns.
  const uint32_t alpha = x == 0 ? 0 : x + 1 == shape.width ? maxValue : level(97);
  // Alpha is the sample right after the colours.
  if (shape.HasAlpha() && s == shape.colourSamples) return alpha;
  const uint32_t colour = level(s);
  // Associated alpha stores colour already multiplied by alpha, and adding half of maxValue rounds
  // to nearest. At 8 bits, colour 201 with alpha 128 gives 25855 / 255, stored as 101. The result
  // never exceeds alpha.
  if (shape.alpha == EXTRASAMPLE_ASSOCALPHA) return static_cast<uint32_t>((uint64_t{colour} * alpha + maxValue / 2) / maxValue);
  return colour;
}

uint16_t TiffFixturePaletteEntry(uint32_t channel, uint32_t index) {
  // Keeps the low 16 bits: channel 1, index 2 gives 109189, stored as 43653.
  return static_cast<uint16_t>((index * (channel * 40503u + 7919u) + channel * 12345u) & 0xFFFFu);
}

void WriteTiff(const std::filesystem::path& path, const TiffShape& shape) {
  TIFF* tiff = TIFFOpen(path.string().c_str(), "w");
  if (tiff == nullptr) throw std::runtime_error("libtiff cannot create " + path.string());
  // Closes the file on every way out, including the exceptions below.
  const std::unique_ptr<TIFF, void (*)(TIFF*)> closer(tiff, TIFFClose);
  for (int page = 0; page <= shape.extraPages; ++page) {
    TiffShape pageShape = shape;
    // Each further page is one column wider, so pages can be told apart by size: a 10-wide shape
    // has 11 columns on its second page.
    pageShape.width += static_cast<uint32_t>(page);
    SetTags(tiff, pageShape, pageShape.width, pageShape.height);
    shape.tileSide != 0 ? WriteTiles(tiff, pageShape) : WriteStrips(tiff, pageShape);
    // Finishes this page and leaves libtiff with an empty directory, which is why the loop sets
    // all the tags again.
    if (TIFFWriteDirectory(tiff) != 1) throw std::runtime_error("libtiff refused a fixture directory");
  }
}

Bytes TiffBytes(const TiffShape& shape) {
  // serial separates calls within the process, and run, drawn once, separates processes sharing
  // the temporary folder.
  static std::atomic<unsigned> serial{0};
  static const unsigned run = std::random_device{}();
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("talvik-tiff-fixture-" + std::to_string(run) + "-" +
                                      std::to_string(serial++) + ".tif");
  WriteTiff(path, shape);
  // Reading is sound only now: WriteTiff has returned, and with it the file was closed and its
  // buffered data written.
  Bytes bytes = FileBytes(path);
  std::filesystem::remove(path);
  return bytes;
}

}  // namespace talvik::testing
