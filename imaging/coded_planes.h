// The coded planes of a YCbCr picture, luma and two chroma planes each at
// the size it is stored at (the chroma planes of a subsampled file have
// fewer samples), for a road that filters each plane straight to the
// result's size and converts to RGB only there. Each plane is a source of
// 8-bit rows, one sample a pixel, read top to bottom at its own pace.
#pragma once

#include <cstdint>

#include "imaging/row_source.h"

namespace talvik {

constexpr unsigned kCodedPlaneCount = 3;  // Y, Cb, Cr

// How many luma samples one chroma sample spans across and down (1 or 2);
// 0 for a source that hands no planes.
struct ChromaSpans {
  unsigned across = 0;
  unsigned down = 0;
};

class CodedPlanes {
public:
  virtual ~CodedPlanes() = default;

  // Plane 0 is luma, 1 blue-difference and 2 red-difference chroma, their
  // samples as the file codes them (chroma centred on 128).
  virtual RowSource& Plane(unsigned index) = 0;
  // How many luma samples one sample of the plane spans across and down
  // (1 or 2); its samples are centred in what they span.
  virtual unsigned SpanAcross(unsigned index) const = 0;
  virtual unsigned SpanDown(unsigned index) const = 0;
};

}  // namespace talvik
