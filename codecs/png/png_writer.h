// The PNG writer: a non-interlaced file with IHDR, PLTE (indexed output),
// tRNS (when transparency needs it), one IDAT holding the whole zlib stream
// and IEND; every row uses filter type 0 unless AdaptiveFilters is on. The
// image data goes through PngImageDataWriter, as the row encoder's does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/png/png_constants.h"
#include "codecs/png/png_output_pixels.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/image_handler.h"
#include "imaging/metadata_block.h"
#include "imaging/palette.h"
#include "imaging/raw_image_interfaces.h"

namespace talvik {

class PngWriter : public ImageWriter {
public:
  PngWriter();
  ~PngWriter() override;

  // Settings: plain members, read when a write starts.
  bool GrayOutput = false;     // gray (colour types 0, 4) instead of RGB (2, 6)
  bool PaletteOutput = false;  // indexed output (colour type 3); wins over GrayOutput
  bool WordSamples = true;     // 16-bit samples for non-indexed output, else 8-bit
  bool AlphaOutput = false;    // examine alpha and write the transparency found
  talvik::DeflateLevel DeflateLevel = talvik::DeflateLevel::dlDefault;
  talvik::DeflateStrategy DeflateStrategy = talvik::DeflateStrategy::dsDefault;
  // Each row of 8 or 16 bits a sample gets the filter its bytes predict best
  // from (ChooseAdaptiveFilter); indexed rows and rows of fewer bits keep
  // filter type 0. Off: every row has filter type 0.
  bool AdaptiveFilters = false;
  // Metadata chunks written after the header (png_metadata_writer.h); null: none.
  const std::vector<MetadataBlock>* Metadata = nullptr;

protected:
  void InternalWrite(Stream& stream, AbstractImage& image) override;

  virtual void EmitHeader(Stream& stream, AbstractImage& image);
  virtual void EmitPalette(Stream& stream);
  virtual void EmitTransparency(Stream& stream);
  virtual void EmitImageData(Stream& stream, AbstractImage& image);
  virtual void EmitEnd(Stream& stream);
  // Fills the header and decides palette, transparency and sample format.
  virtual void ChooseHeader(AbstractImage& image, PngHeader& header);
  virtual uint8_t ChooseRowFilter(const uint8_t* current, const uint8_t* previous, size_t length);
  // The unfiltered bytes of row y.
  virtual void FillRow(AbstractImage& image, int y, uint8_t* row);

  const PngHeader& Header() const { return header_; }

private:
  void ChoosePalette(AbstractImage& image);
  void EmitCurrentChunk(Stream& stream, PngChunkKind kind, uint32_t length);
  void FillIndexRow(AbstractImage& image, int y, uint8_t* row);

  PngHeader header_;
  PngChunk chunk_;
  bool needTransparencyChunk_ = false;
  Rgba16 transparentKey_;
  Palette* outputPalette_ = nullptr;  // the image's palette or ownPalette_
  std::unique_ptr<Palette> ownPalette_;
  std::unique_ptr<png::PaletteLookup> paletteLookup_;
  png::SampleFormat sampleFormat_;
  uint8_t pixelBytes_ = 1;
  std::vector<Rgba16> rowColors_;
};

// The writer for the raster store: Initialize derives the settings from the
// store's layout so the file keeps its gray or colour, palette, sample width
// and alpha.
class RasterPngWriter : public PngWriter, public IRawImageWriter {
public:
  void Initialize(RasterImage& store) override;
  void Finalize(RasterImage& store) override;
};

}  // namespace talvik
