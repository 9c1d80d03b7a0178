// What a PNG read makes of the chunks it meets, as the one chunk walk
// (png_decoder.h) hands them over: the rules for a second header and for
// critical chunks it does not know; the palette and transparency of PLTE and
// tRNS; and how iCCP (which wins), sRGB, and gAMA with cHRM describe the
// colours.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "codecs/png/png_chunk_reader.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_icc_chunk.h"
#include "codecs/png/png_samples.h"
#include "imaging/image_source.h"
#include "imaging/palette.h"

namespace talvik {

// Raises "Second IHDR chunk found".
[[noreturn]] void RaiseSecondHeader();

// By the naming rule an upper-case first letter marks a chunk a reader must
// understand: such a chunk raises "Critical chunk <code> not recognized";
// ancillary chunks are skipped.
void CheckUnknownChunk(const PngChunkCode& code);

namespace png {

// The palette entries (at most the 256 a pixel can reach) and their alpha
// values, or the key colour of a gray or RGB file.
class ColorChunks {
public:
  // Forgets every chunk read before and reads for a file of this header.
  void Begin(const PngHeader& header);

  // A PLTE chunk of length bytes whose first bytes are data (at most
  // PngChunkReader::kHeldBytes): replaces the palette's entries by the
  // opaque colours, each 8-bit sample widened by x 257. Raises "Impossible
  // length for PLTE-chunk" unless the length holds whole entries. Ignored in
  // a file of another colour type than 3.
  void ReadPalette(Palette& palette, uint32_t length, std::span<const uint8_t> data);
  // A tRNS chunk of length bytes whose first bytes are data: alpha values
  // for the palette's first entries (raising "tRNS chunk before PLTE chunk"
  // before any PLTE chunk, and "To much alpha values for palette" for more
  // values than entries), or the key colour; skipped in a file with an
  // alpha channel, or when too short to hold a key.
  void ReadTransparency(Palette& palette, uint32_t length, std::span<const uint8_t> data);

  // Raises "PNG palette image without PLTE chunk" for a palette file without one.
  void CheckPaletteSeen() const;
  bool PaletteSeen() const { return paletteSeen_; }
  bool PaletteHasAlpha() const { return paletteHasAlpha_; }
  bool UseTransparentColor() const { return useTransparentColor_; }
  // A tRNS chunk gave the palette alpha values or named a key colour.
  bool HasTransparency() const { return paletteHasAlpha_ || useTransparentColor_; }

  // Makes colors answer the file's raw values: the palette's entries as
  // they stand now, or the format's colours with the key made transparent.
  void Use(PixelColors& colors, const Palette& palette) const;

private:
  PngHeader header_;
  bool paletteSeen_ = false;
  uint32_t paletteEntries_ = 0;  // as PLTE declares them
  bool paletteHasAlpha_ = false;
  bool useTransparentColor_ = false;
  uint64_t transparentSample_ = 0;
};

// How the chunks before the image data describe the colours. A chunk of
// each kind counts the first time, as for every other chunk a decoder keeps.
class ColourSpaceChunks {
public:
  // When the reader's current chunk is iCCP, sRGB, gAMA or cHRM: reads what
  // it needs of the chunk's data and answers true; answers false for any
  // other chunk and reads nothing of it.
  bool Read(PngChunkReader& chunks);
  // After the chunks before the image data: the description into info (a
  // profile that cannot be used becomes a warning instead).
  void Describe(SourceInfo& info) const;

private:
  std::optional<PngIccProfile> icc_;
  bool srgb_ = false;
  double gamma_ = 0;
  std::optional<Chromaticities> chromaticities_;
};

}  // namespace png
}  // namespace talvik
