// Animations frame after frame: the seam between the readers of animated
// formats and the thumbnail road that resizes every frame, and between the
// road and the writers of animated results. A reader composes each frame on
// its canvas (the whole picture as a viewer shows it at that frame), so a
// road holds a canvas or two, never the whole animation.
#pragma once

#include <cstdint>

#include "imaging/stream.h"

namespace talvik {

class FrameSource {
public:
  virtual ~FrameSource() = default;
  // The canvas's size.
  virtual uint32_t Width() const = 0;
  virtual uint32_t Height() const = 0;
  // The frames the file holds, and how often the animation plays: 0 for
  // ever.
  virtual uint32_t FrameCount() const = 0;
  virtual uint32_t LoopCount() const = 0;
  // Composes the next frame and answers its canvas: RGBA rows of 8-bit
  // samples with straight alpha, valid until the next call; `durationMs`
  // gets how long it shows. At most FrameCount() times. Raises the reader's
  // exceptions for damaged data.
  virtual const uint8_t* NextFrame(uint32_t& durationMs) = 0;
};

// Writes an animation of frames of one size, given one after another.
class FrameEncoder {
public:
  virtual ~FrameEncoder() = default;
  // Replaces the stream's content; the stream must outlive Finish.
  virtual void Start(uint32_t width, uint32_t height, uint32_t loopCount, Stream& out) = 0;
  // A frame of RGBA rows (8-bit samples, straight alpha), shown durationMs.
  virtual void AddFrame(const uint8_t* rgba, uint32_t durationMs) = 0;
  virtual void Finish() = 0;
};

}  // namespace talvik
