// The depth step of the rows road: the result's rows (1 to 4 channels, 8-
// or 16-bit samples) become the rows its encoder is given, as the window's
// save road would draw them into a picture of the chosen depth.
//
// 24 bits gives red, green and blue; 32 bits adds alpha (opaque for a
// source without alpha); "Auto" keeps grey as grey, colour as colour, and
// gives 32 bits to a source with alpha. A format that keeps no alpha gets
// red, green and blue. Wherever a source's alpha is left out, its colours
// are shown over black (each channel times alpha / its greatest value), as
// the window's draw does, unless every pixel is fully transparent: the
// draw then copies the colours as they are. Rows whose every pixel is
// transparent are therefore held back until a pixel that is not shows up,
// or the rows end. A thumbnail may lay them over a colour of its own
// instead (every pixel, whatever the others are: road/background.h).
//
// Samples: 16 bits (Depth16, the channels as "Auto" gives them) for a
// format that keeps 16-bit samples, and "Auto" keeps a deep source's 16
// bits there; 8 bits otherwise. 8-bit rows made 16-bit are widened exactly
// (v x 257); 16-bit rows made 8-bit are narrowed before this step
// (NarrowedRows).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codecs/format_description.h"
#include "imaging/row_source.h"
#include "road/background.h"
#include "road/resize_request.h"

namespace talvik {

// What the depth step makes of a source's rows.
struct DepthPlan {
  uint32_t channels = 3;     // of the rows given on: 1, 3 or 4
  bool overBlack = false;    // the source's alpha is left out: colours over black
  bool opaqueAlpha = false;  // an alpha channel of the greatest value is added
  uint32_t sampleBytes = 1;  // of the rows given on: 1 or 2
  // Where the source's alpha is left out: the opaque colour its pixels are
  // laid over instead of black.
  std::optional<Colour8> flattenOnto;
};

// sampleBytes: of the rows given on (ResultSampleBytes).
DepthPlan PlanDepth(uint32_t sourceChannels, DepthChoice depth, bool formatKeepsAlpha, uint32_t sampleBytes = 1,
                    const std::optional<Colour8>& flattenOnto = std::nullopt);

// The bytes a sample of a result takes: 2 for Depth16, and for "Auto" from
// rows of 16-bit samples, where the format keeps 16-bit samples; else 1.
uint32_t ResultSampleBytes(uint32_t sourceSampleBytes, DepthChoice depth, const FormatDescription& format);

class DepthRows : public RowSink {
public:
  // `source` is the layout of the rows taken (8-bit samples, or 16-bit for
  // a plan of 16-bit samples); `next` gets rows of plan.channels channels
  // and plan.sampleBytes bytes a sample, and must outlive this sink.
  DepthRows(const RowLayout& source, const DepthPlan& plan, RowSink& next);

  void WriteRow(const uint8_t* row) override;
  // Hands on the rows held back; call after the last row.
  void Finish();

private:
  bool AllTransparent(const uint8_t* row) const;
  void Convert(const uint8_t* row, bool overBlack);
  template <typename In, typename Out>
  void ConvertSamples(const In* row, Out* out, bool overBlack) const;
  void PassHeldRows(bool overBlack);

  RowLayout source_;
  DepthPlan plan_;
  RowSink& next_;
  std::vector<uint8_t> out_;
  std::vector<uint16_t> wideIn_;
  std::vector<uint16_t> wideOut_;
  // Rows, as taken, of a picture fully transparent so far.
  std::vector<uint8_t> held_;
  bool transparentSoFar_ = true;
};

}  // namespace talvik
