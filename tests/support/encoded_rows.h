// Small pictures as rows, and what the registry's encoders make of them.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/format_description.h"
#include "imaging/encode_settings.h"
#include "imaging/raster_image.h"
#include "imaging/row_source.h"

namespace talvik::testing {

// A picture of 8-bit rows: smooth ramps (so JPEG keeps them close), and
// alpha falling from opaque to transparent across it where the rows have it.
std::vector<uint8_t> PictureRows(const RowLayout& layout);

// The rows through the format's encoder.
std::vector<uint8_t> EncodeRows(const FormatDescription& format, const EncodeSettings& settings,
                                const RowLayout& layout, const std::vector<uint8_t>& rows, bool opaqueAlpha = false);

// A raster of the description (sized to the layout) holding the rows'
// colours, set pixel by pixel.
void FillRaster(RasterImage& raster, const RawImageDescription& description, const RowLayout& layout,
                const std::vector<uint8_t>& rows);

}  // namespace talvik::testing
