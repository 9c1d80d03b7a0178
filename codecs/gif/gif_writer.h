// What the GIF writers share: the library's encoder writing to our stream,
// closed however they end, the palette search's speed for an effort, and a
// palette as the library's colour map.
#pragma once

#include <cstdint>

#include "codecs/gif/gif_api.h"
#include "codecs/gif/gif_palette.h"
#include "imaging/stream.h"

namespace talvik {

constexpr uint32_t kMaxGifSide = 0xFFFF;
constexpr int kGifColourResolution = 8;

// The library's palette search: speed 10 - N for effort N, from 10
// (fastest) to 1; 0 keeps its own default (4).
int SpeedForEffort(int effort);

// The library's encoder on the stream, closed (if it is still open) when
// it goes.
struct GifWriter {
  explicit GifWriter(Stream& out);
  ~GifWriter();
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;
  // Raises "GIF error: <the library's reason>" unless the result is GIF_OK.
  void Check(int result) const;
  // Ends the file; raises as Check.
  void Close();

  GifFileType* gif = nullptr;
};

// The colour map of the palette, padded to the power of two GIF asks for;
// the caller frees it.
ColorMapObject* MakeColourMap(const GifPalette& palette);

// The palette's picture as one image of the file at 0, 0: a graphic control
// (delay in hundredths of a second, the disposal, the transparent entry)
// where `control` asks for one or the palette has a transparent entry, its
// own colour map where `localMap`, and its lines (which the library masks
// to the map's size in place).
void PutGifImage(const GifWriter& writer, GifPalette& palette, uint32_t width, uint32_t height, bool control,
                 int delay, int disposal, bool localMap);

}  // namespace talvik
