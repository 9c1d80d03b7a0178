// A PNG file written by a PngCompactPlan: the header and colour chunks at
// once, then each row of the encoder's input turned into the plan's
// samples (palette indexes, grey levels packed to their depth, or bytes
// copied), filtered and deflated, then the end of the file.
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "codecs/png/png_compact_plan.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_image_data_writer.h"
#include "imaging/metadata_block.h"
#include "imaging/row_source.h"
#include "imaging/stream.h"

namespace talvik::png {

class PngPlannedRows {
public:
  // Writes the signature, header and colour chunks at the stream's
  // position; `input` is the layout of the rows taken (see PixelKey for
  // ignoreAlpha), and the metadata blocks (when given) before the image
  // data. The stream must outlive this object.
  PngPlannedRows(Stream& out, const RowLayout& input, bool ignoreAlpha, PngCompactPlan plan,
                 const std::vector<MetadataBlock>* metadata);

  // Each of input.height rows, top to bottom. Raises PNGImageException for
  // a colour the palette does not hold.
  void WriteRow(const uint8_t* row);
  // Ends the image data and the file.
  void Finish();

private:
  void EmitColourChunks();
  void FillSamples(const uint8_t* row, uint8_t* samples);
  void FillPackedSamples(const uint8_t* row, uint8_t* samples);
  void FillGreyAlphaSamples(const uint8_t* row, uint8_t* samples) const;
  void FillColourSamples(const uint8_t* row, uint8_t* samples) const;
  uint8_t IndexOf(ColourKey key);

  Stream& out_;
  RowLayout input_;
  bool ignoreAlpha_;
  PngCompactPlan plan_;
  PngHeader header_;
  size_t rowLength_ = 0;
  uint8_t pixelBytes_ = 1;
  std::unordered_map<ColourKey, uint8_t> indexes_;
  std::optional<PngImageDataWriter> data_;
};

}  // namespace talvik::png
