// The depth step of the rows road: the result's 8-bit rows (1 to 4
// channels) become the rows its encoder is given, as the window's save road
// would draw them into a picture of the chosen depth.
//
// 24 bits gives red, green and blue; 32 bits adds alpha (255 for a source
// without alpha); "Auto" keeps grey as grey, colour as colour, and gives 32
// bits to a source with alpha. A format that keeps no alpha gets red, green
// and blue. Wherever a source's alpha is left out, its colours are shown
// over black (each channel times alpha / 255), as the window's draw does,
// unless every pixel is fully transparent: the draw then copies the
// colours as they are. Rows whose every pixel is transparent are therefore
// held back until a pixel that is not shows up, or the rows end. A
// thumbnail may lay them over a colour of its own instead (every pixel,
// whatever the others are: road/background.h).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "imaging/row_source.h"
#include "road/background.h"
#include "road/resize_request.h"

namespace talvik {

// What the depth step makes of a source's rows.
struct DepthPlan {
  uint32_t channels = 3;     // of the rows given on: 1, 3 or 4
  bool overBlack = false;    // the source's alpha is left out: colours over black
  bool opaqueAlpha = false;  // an alpha channel of 255 is added
  // Where the source's alpha is left out: the opaque colour its pixels are
  // laid over instead of black.
  std::optional<Colour8> flattenOnto;
};

DepthPlan PlanDepth(uint32_t sourceChannels, DepthChoice depth, bool formatKeepsAlpha,
                    const std::optional<Colour8>& flattenOnto = std::nullopt);

class DepthRows : public RowSink {
public:
  // `source` is the layout of the rows taken (8-bit samples); `next` gets
  // rows of plan.channels channels and must outlive this sink.
  DepthRows(const RowLayout& source, const DepthPlan& plan, RowSink& next);

  void WriteRow(const uint8_t* row) override;
  // Hands on the rows held back; call after the last row.
  void Finish();

private:
  bool AllTransparent(const uint8_t* row) const;
  void Convert(const uint8_t* row, bool overBlack);
  void PassHeldRows(bool overBlack);

  RowLayout source_;
  DepthPlan plan_;
  RowSink& next_;
  std::vector<uint8_t> out_;
  // Rows, as taken, of a picture fully transparent so far.
  std::vector<uint8_t> held_;
  bool transparentSoFar_ = true;
};

}  // namespace talvik
