/*
 * Sizes both buffers once for the widest piece; each Decode overwrites them from index 0, so a
 * piece's colours and indexes last only until the next call.
 */
#include "codecs/bmp/dib_piece_decoder.h"

#include "codecs/bmp/dib_line_decoder.h"

namespace talvik {

DibPieceDecoder::DibPieceDecoder(const DibHeaderInfo& header, const Rgba16* palette, uint32_t piecePixels)
    : header_(header),
      palette_(palette),
      colors_(piecePixels, ColorTransparent),
      indexes_(header.HasPalette() ? piecePixels : 0, 0) {}

void DibPieceDecoder::Decode(const uint8_t* bytes, uint32_t count) {
  DecodeDibLine(header_, bytes, count, palette_, indexes_.data(), colors_.data());
}

}  // namespace talvik
