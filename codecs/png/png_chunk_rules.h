// The decisions every PNG read makes about the chunks it meets: a second
// header, critical chunks it does not know, and the palette and
// transparency chunks.
#pragma once

#include <cstdint>

#include "codecs/png/png_constants.h"
#include "imaging/palette.h"

namespace talvik {

// Raises "Second IHDR chunk found".
[[noreturn]] void RaiseSecondHeader();

// By the naming rule an upper-case first letter marks a chunk a reader must
// understand: such a chunk raises "Critical chunk <code> not recognized";
// ancillary chunks are skipped.
void CheckUnknownChunk(const PngChunkCode& code);

// Raises "PNG palette image without PLTE chunk".
[[noreturn]] void RaisePaletteMissing();

// Raises "Impossible length for PLTE-chunk" unless length holds whole entries.
void CheckPaletteLength(uint32_t length);
// Replaces the palette's entries by the opaque colours of PLTE data of
// length bytes (whole entries), each 8-bit sample widened by x 257.
void ReadPaletteEntries(Palette& palette, const uint8_t* data, uint32_t length);

// Raises "tRNS chunk before PLTE chunk" for a palette file's tRNS chunk
// before any PLTE chunk, and "To much alpha values for palette" when it
// holds more alpha values than the palette has entries.
void CheckPaletteAlphaCount(bool paletteSeen, uint64_t paletteEntries, uint64_t alphaCount);
// Gives the first count entries the alpha values (widened by x 257).
void SetPaletteAlphas(Palette& palette, const uint8_t* alphas, uint32_t count);

// The raw pixel value (packed as the sample readers pack it) that a gray or
// RGB file's tRNS data makes transparent. False when the data is too short
// to hold one: such a chunk is skipped. A sample the bit depth cannot hold
// gives a value no pixel has.
bool ReadTransparentKey(const PngHeader& header, const uint8_t* data, uint32_t length, uint64_t& key);

}  // namespace talvik
