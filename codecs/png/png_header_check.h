// The one gate of a PNG file's header, before anything is allocated for
// it: what the format check accepts, the colour types and bit depths of the
// standard, and what the header may ask of memory, for a file decoded whole
// and for one read row by row.
#pragma once

#include <cstdint>

#include "codecs/png/png_constants.h"

namespace talvik {

// What the format check accepts: a size of at least 1 x 1, compression and
// filter method 0, no interlace or Adam7.
bool IsReadableHeader(const PngHeader& header);

// Raises PNGImageException for a colour type and bit depth outside the PNG
// standard.
void CheckPngFormat(const PngHeader& header);

// CheckPngFormat, then "Image too large" when a row (kept whole with its
// filter byte, and the one before it, for unfiltering) is wider than
// kMaxWholeRowBytes, or when the inflated rows or the pixels stored from
// them cannot fit the raster limit. Nothing is allocated for a file before
// it passes.
void ValidatePngHeader(const PngHeader& header);

// The size gate of a file read row by row, where no raster holds the image,
// by the format's limits (its description): "Image too large" for a side
// past the longest that streams, or a row wider than kMaxWholeRowBytes, as
// the file stores it or as it is handed out (RowLayout, with or without the
// alpha of a tRNS chunk). A file of fileBytes that declares more image data
// than those bytes can inflate to would read mostly as zero rows: it keeps
// the raster limit of a whole-file read, so that its reading time stays
// bounded by what the file holds.
void CheckStreamedPngSize(const PngHeader& header, bool hasTransparency, int64_t fileBytes);

}  // namespace talvik
