// A JPEG file of one scan decoded on several threads at once, one band of
// columns each. The entropy-coded data cannot be split, so every band's
// decoder reads the whole file, but it transforms, upsamples and converts
// only its own columns and a margin either side (the library's cropped
// decode), which makes its columns those of the whole decode. Rows come out
// whole, top to bottom, each band at most a few rows ahead of them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_warnings.h"
#include "imaging/row_source.h"
#include "imaging/stream.h"

namespace talvik {

class JpegColumnBands {
public:
  // Rows each band decodes ahead of the rows handed out.
  static constexpr uint32_t kRowsAhead = 64;

  // One band a stream, each over the file and positioned where its JPEG
  // data starts; `output` as the decoder of the whole rows has it, whose
  // rows `layout` describes. Starts a thread a band.
  JpegColumnBands(std::vector<std::unique_ptr<Stream>> streams, const JpegOutput& output, const RowLayout& layout);
  // Stops the bands and waits for their threads.
  ~JpegColumnBands();
  JpegColumnBands(const JpegColumnBands&) = delete;
  JpegColumnBands& operator=(const JpegColumnBands&) = delete;

  // The next row (layout.RowBytes() bytes). Raises what the first band to
  // fail at this row raised ("JPEG error").
  void ReadRow(uint8_t* row);
  // The library's warnings about the data, as far as the rows handed out
  // reach (every band reads the same data: the first band's).
  JpegWarnings Warnings() const { return warnings_; }
  // Bytes a band holds beside its decoder's state, for rows this wide.
  static uint64_t BandBytes(const RowLayout& layout);

private:
  struct Band;
  void Decode(Band& band);

  RowLayout layout_;
  JpegOutput output_;
  std::vector<std::unique_ptr<Band>> bands_;
  // Rows handed out; the bands wait for it to move on, the caller for
  // theirs, each under mutex_ on changed_ (a plain condition variable: the
  // atomics' own waits proved unreliable with the Windows build's run-time,
  // which waits for all atomics on a shared pool).
  std::mutex mutex_;
  std::condition_variable changed_;
  std::atomic<uint32_t> rowsTaken_{0};
  std::atomic<bool> stopping_{false};
  uint32_t rowsReady_ = 0;  // rows every band has decoded, as last seen
  JpegWarnings warnings_ = 0;
  std::vector<std::jthread> threads_;
};

}  // namespace talvik
