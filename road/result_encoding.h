// The end of the rows road: a result's rows, as they are made, through the
// steps between the resampler and the file's bytes:
//
//   rows -> [16-bit samples narrowed to 8 bits, unless the result keeps
//   them] -> [kept whole and turned upright, only when the orientation asks
//   for a turn] -> depth step -> the format's RowEncoder -> the stream
//
// Nothing else holds the whole result; a format whose header needs every
// pixel gathers them itself (see its encoder).
#pragma once

#include <memory>
#include <optional>

#include "codecs/format_description.h"
#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"
#include "imaging/row_source.h"
#include "road/depth_rows.h"
#include "road/narrowed_rows.h"
#include "road/resize_request.h"
#include "road/upright_rows.h"

namespace talvik {

class ResultEncoding : public RowSink {
public:
  // Starts the format's encoder on the stream (whose content it replaces)
  // for rows of the layout as stored, turned by the orientation (1 to 8; 1
  // keeps them as they are). The stream must outlive Finish. Where the
  // source's alpha is left out, its pixels are laid over `flattenOnto`, or
  // shown over black without it (road/depth_rows.h).
  ResultEncoding(const RowLayout& rows, int orientation, DepthChoice depth, const FormatDescription& format,
                 const EncodeSettings& settings, Stream& out, const std::optional<Colour8>& flattenOnto = std::nullopt);

  // The rows of the layout given, top to bottom as stored.
  void WriteRow(const uint8_t* row) override;
  // After the last row: passes on what the steps hold and ends the file.
  void Finish();

private:
  std::unique_ptr<RowEncoder> encoder_;
  std::optional<DepthRows> depth_;
  std::optional<UprightRows> upright_;
  std::optional<NarrowedRows> narrowed_;
  RowSink* first_ = nullptr;
};

}  // namespace talvik
