// The PNG encoder of thumbnails, for files as small as they can be
// (EncodeSettings::fewestBytes): rows are gathered, 8-bit as they come,
// while a PngColourCensus counts them, and the file is written by the plan
// chosen from the census (PngCompactPlan) once it is known. Rows without
// alpha are gathered only until their 257th colour: neither a palette nor
// grey can hold them then, so the file starts as RGB and the rest of the
// rows stream through. Grey rows and rows with alpha are gathered whole.
// 16-bit rows, which no palette holds, go to the PNG row encoder.
#pragma once

#include <optional>
#include <vector>

#include "codecs/png/png_colour_census.h"
#include "codecs/png/png_planned_rows.h"
#include "codecs/png/png_row_encoder.h"
#include "imaging/encode_settings.h"
#include "imaging/row_encoder.h"

namespace talvik {

class PngCompactEncoder : public RowEncoder {
public:
  // Takes the settings' PNG level (0 to 9, or kFormatsOwnChoice: chosen by
  // the plan) and metadata, which must outlive the encoder.
  explicit PngCompactEncoder(const EncodeSettings& settings);

  void Start(const EncoderInput& input, Stream& out) override;
  void WriteRow(const uint8_t* row) override;
  void Finish() override;

private:
  void Gather(const uint8_t* row);
  // Writes the file's start by the census's plan and the gathered rows.
  void StartFile();

  EncodeSettings settings_;
  std::optional<PngRowEncoder> deep_;
  Stream* out_ = nullptr;
  RowLayout layout_;
  bool ignoreAlpha_ = false;
  std::optional<png::PngColourCensus> census_;
  // Gathered rows in blocks of a fixed count of rows, so that gathering
  // more never moves what is held (a growing buffer would hold two copies
  // while it moves) and a photograph, which needs no more than its first
  // rows, takes no room for the whole.
  std::vector<std::vector<uint8_t>> gathered_;
  uint32_t gatheredRows_ = 0;
  std::optional<png::PngPlannedRows> file_;
};

}  // namespace talvik
