// An encoder that takes its image row by row: the seam between the roads
// and a format's writer. The thumbnail road hands it the resampler's rows
// as they are made, so that a result is never held whole unless its format
// needs every pixel before its first byte (a colour table built from the
// image, PNG's choice of how to keep alpha). Encoders are made by their
// format's description (codecs/format_description.h) and share their
// format's encoding core with its whole-image writer, so that the same rows
// give the same file either way.
#pragma once

#include "imaging/row_source.h"
#include "imaging/stream.h"

namespace talvik {

// The rows an encoder is about to take.
struct EncoderInput {
  // 8-bit samples of 1 (grey), 3 (red, green, blue) or 4 (and straight
  // alpha) channels, or 16-bit ones for a format that keeps them (its
  // description says so). Formats that keep no alpha are given 1 or 3.
  RowLayout layout;
  // Every alpha sample is 255 (a 32-bit result of a source without alpha):
  // the encoder may leave the channel out where its format loses nothing.
  bool opaqueAlpha = false;
};

// Whether encoders take rows of the layout (see EncoderInput): 8-bit
// samples, or 16-bit ones too for an encoder that takes deep samples.
inline bool IsEncoderLayout(const RowLayout& layout, bool takesDeepSamples = false) {
  return (layout.sampleBytes == 1 || (takesDeepSamples && layout.sampleBytes == 2)) &&
         (layout.channels == kGreyChannels || layout.channels == kRgbChannels || layout.channels == kRgbaChannels);
}

class RowEncoder : public RowSink {
public:
  // Replaces the stream's content (from position 0) with the file's first
  // bytes; the stream must outlive Finish. Raises the format's exception
  // for a layout or size it cannot write.
  virtual void Start(const EncoderInput& input, Stream& out) = 0;
  // WriteRow (RowSink) then takes input.layout.height rows, top to bottom.
  // Finish writes the rest of the file; the stream then holds exactly it.
  virtual void Finish() = 0;
};

}  // namespace talvik
