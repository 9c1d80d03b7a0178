/*
 * Has the library turn a TIFF's colours into packed 32-bit RGBA pixels, a band at a time, and
 * hands them out row by row as bytes. The constructor fixes the band's height and whether rows
 * carry alpha. Next moves row_ down the image and calls ReadBand once row_ leaves the band held,
 * so bandStart_, bandRows_ and the pixels in band_ change together.
 */
#include "codecs/tiff/tiff_library_rows.h"

#include <algorithm>
#include <stdexcept>

#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint32_t kOpaque = 0xFF;

// The library's colours are multiplied by alpha; ours are not.
uint8_t Unassociated(uint32_t level, uint32_t alpha) {
  if (alpha == 0) return 0;
  // Rounds to nearest: level 64 at alpha 128 gives (16320 + 64) / 128 = 128. A level above its
  // alpha is held to 255.
  return static_cast<uint8_t>(std::min(kOpaque, (level * kOpaque + alpha / 2) / alpha));
}

}  // namespace

TiffLibraryRows::TiffLibraryRows(TiffFile& file, TiffSampleLayout& layout)
    : file_(file), width_(layout.width), height_(layout.height) {
  char reason[1024] = "";
  if (Tiff().TIFFRGBAImageOK(file.Handle(), reason) != 1 || Tiff().TIFFRGBAImageBegin(&image_, file.Handle(), 0, reason) != 1)
    throw ImageException(std::string("TIFF error: ") + reason);
  begun_ = true;
  // Rows in the order they are stored: the orientation is applied later,
  // with every other format's.
  image_.req_orientation = image_.orientation;
  alpha_ = image_.alpha != 0;
  layout.hasAlpha = alpha_;
  const uint64_t rowBytes = uint64_t{width_} * sizeof(uint32_t);
  // As many rows as kMaxWholeRowBytes holds, but at least one and no more than a strip or tile
  // has.
  rowsPerBand_ = static_cast<uint32_t>(std::clamp<uint64_t>(kMaxWholeRowBytes / rowBytes, 1, layout.bandRows));
  band_.resize(size_t{width_} * rowsPerBand_);
}

TiffLibraryRows::~TiffLibraryRows() {
  if (begun_) Tiff().TIFFRGBAImageEnd(&image_);
}

void TiffLibraryRows::ReadBand() {
  bandStart_ = row_;
  // The last band may be shorter: 100 rows in bands of 16 leave 4 rows for the one that starts at
  // row 96.
  bandRows_ = std::min(rowsPerBand_, height_ - row_);
  image_.row_offset = static_cast<int>(bandStart_);
  image_.col_offset = 0;
  std::fill(band_.begin(), band_.end(), 0u);
  if (Tiff().TIFFRGBAImageGet(&image_, band_.data(), width_, bandRows_) != 1) file_.RaiseError("the colours cannot be read");
}

void TiffLibraryRows::Next(uint8_t* row) {
  if (row_ >= height_) throw std::logic_error("TIFF row read past the last row");
  if (bandRows_ == 0 || row_ >= bandStart_ + bandRows_) ReadBand();
  const uint32_t* pixel = band_.data() + size_t{row_ - bandStart_} * width_;
  for (uint32_t x = 0; x < width_; ++x, ++pixel) {
    const uint32_t alpha = TIFFGetA(*pixel);
    const uint32_t levels[] = {TIFFGetR(*pixel), TIFFGetG(*pixel), TIFFGetB(*pixel)};
    for (uint32_t level : levels) *row++ = alpha_ ? Unassociated(level, alpha) : static_cast<uint8_t>(level);
    if (alpha_) *row++ = static_cast<uint8_t>(alpha);
  }
  ++row_;
}

}  // namespace talvik
