// Decodes a line a piece at a time into colours, and into palette indexes
// for palette files, so that the buffers stay small however wide the line.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bmp/dib_header.h"
#include "imaging/rgba16.h"

namespace talvik {

class DibPieceDecoder {
public:
  // palette holds an entry for every index a palette file's line can hold;
  // no piece is wider than piecePixels.
  DibPieceDecoder(const DibHeaderInfo& header, const Rgba16* palette, uint32_t piecePixels);

  // count pixels from the bytes of a piece (with the slack a four-byte load
  // needs) into Colors() and Indexes() from index 0.
  void Decode(const uint8_t* bytes, uint32_t count);

  const Rgba16* Colors() const { return colors_.data(); }
  // Null for files without a palette.
  const uint8_t* Indexes() const { return indexes_.empty() ? nullptr : indexes_.data(); }

private:
  const DibHeaderInfo& header_;
  const Rgba16* palette_;
  std::vector<Rgba16> colors_;
  std::vector<uint8_t> indexes_;
};

}  // namespace talvik
