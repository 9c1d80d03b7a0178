#include "codecs/jpeg/jpeg_column_bands.h"

#include <algorithm>
#include <cstring>

namespace talvik {

namespace {

// Columns decoded beyond a band on either side: the library upsamples and
// smooths with neighbouring blocks, so the columns near a cropped decode's
// edges differ from the whole decode's. Two of the largest blocks (a 4:2:0
// iMCU is 16 pixels wide; 8 at the smallest scale) leave the band's own
// columns exact.
constexpr uint32_t kMarginColumns = 32;
// JPEG rows number at most 65,535.
constexpr uint32_t kFailed = uint32_t{1} << 31;
constexpr uint32_t kRowsMask = kFailed - 1;

}  // namespace

struct JpegColumnBands::Band {
  std::unique_ptr<Stream> stream;
  uint32_t firstColumn = 0;  // of the band, in the whole row
  uint32_t columns = 0;
  uint32_t cropOffset = 0;  // of the band's first column in a decoded row
  uint32_t cropColumns = 0;
  std::vector<uint8_t> rows;  // kRowsAhead decoded rows, a ring
  // The rows decoded (below kFailed) and whether the band failed at the
  // next (kFailed): set after the rows, the failure and the warnings it
  // tells; changed under the bands' mutex.
  std::atomic<uint32_t> state{0};
  std::exception_ptr failure;
  JpegWarnings warnings = 0;
};

uint64_t JpegColumnBands::BandBytes(const RowLayout& layout) {
  return uint64_t{kRowsAhead} * (layout.RowBytes() + uint64_t{2} * kMarginColumns * layout.channels);
}

JpegColumnBands::JpegColumnBands(std::vector<std::unique_ptr<Stream>> streams, const JpegOutput& output,
                                 const RowLayout& layout)
    : layout_(layout), output_(output) {
  const auto count = static_cast<uint32_t>(streams.size());
  for (uint32_t b = 0; b < count; ++b) {
    auto band = std::make_unique<Band>();
    band->stream = std::move(streams[b]);
    band->firstColumn = static_cast<uint32_t>(uint64_t{layout.width} * b / count);
    band->columns = static_cast<uint32_t>(uint64_t{layout.width} * (b + 1) / count) - band->firstColumn;
    bands_.push_back(std::move(band));
  }
  for (auto& band : bands_) threads_.emplace_back([this, &band = *band] { Decode(band); });
}

JpegColumnBands::~JpegColumnBands() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  threads_.clear();
}

void JpegColumnBands::Decode(Band& band) {
  const size_t pixelBytes = layout_.channels;
  try {
    JpegDecoder decoder(*band.stream);
    decoder.SetOutput(output_);
    jpeg_decompress_struct& info = decoder.Info();
    decoder.Guard([&] { jpeg_start_decompress(&info); });
    const uint32_t from = band.firstColumn > kMarginColumns ? band.firstColumn - kMarginColumns : 0;
    const uint32_t to = std::min(layout_.width, band.firstColumn + band.columns + kMarginColumns);
    JDIMENSION cropStart = from;
    JDIMENSION cropWidth = to - from;
    if (from > 0 || to < layout_.width) decoder.Guard([&] { jpeg_crop_scanline(&info, &cropStart, &cropWidth); });
    band.cropOffset = band.firstColumn - cropStart;
    band.cropColumns = cropWidth;
    const size_t rowBytes = size_t{cropWidth} * pixelBytes;
    band.rows.assign(rowBytes * kRowsAhead, 0);
    uint32_t allowed = 0;  // rows the ring has room for, as last seen
    for (uint32_t y = 0; y < layout_.height && !stopping_; ++y) {
      if (y >= allowed) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || y < rowsTaken_ + kRowsAhead; });
        if (stopping_) return;
        allowed = rowsTaken_ + kRowsAhead;
      }
      JSAMPROW target = band.rows.data() + rowBytes * (y % kRowsAhead);
      JDIMENSION read = 0;
      decoder.Guard([&] { read = jpeg_read_scanlines(&info, &target, 1); });
      // The source never suspends; a row that does not come reads as zero.
      if (read == 0) std::memset(target, 0, rowBytes);
      band.warnings = decoder.Warnings();
      {
        std::lock_guard lock(mutex_);
        band.state = y + 1;
      }
      changed_.notify_all();
    }
  } catch (...) {
    band.failure = std::current_exception();
    {
      std::lock_guard lock(mutex_);
      band.state = (band.state & kRowsMask) | kFailed;
    }
    changed_.notify_all();
  }
}

void JpegColumnBands::ReadRow(uint8_t* row) {
  const uint32_t y = rowsTaken_.load(std::memory_order_relaxed);
  const size_t pixelBytes = layout_.channels;
  if (y >= rowsReady_) {
    uint32_t ready = layout_.height;
    for (auto& band : bands_) {
      uint32_t state = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] {
          state = band->state;
          return (state & kRowsMask) > y || (state & kFailed) != 0;
        });
      }
      if ((state & kRowsMask) <= y) std::rethrow_exception(band->failure);
      ready = std::min(ready, state & kRowsMask);
    }
    rowsReady_ = ready;
    warnings_ = bands_.front()->warnings;
  }
  for (auto& band : bands_) {
    const size_t rowBytes = size_t{band->cropColumns} * pixelBytes;
    const uint8_t* decoded = band->rows.data() + rowBytes * (y % kRowsAhead) + size_t{band->cropOffset} * pixelBytes;
    std::memcpy(row + size_t{band->firstColumn} * pixelBytes, decoded, size_t{band->columns} * pixelBytes);
  }
  {
    std::lock_guard lock(mutex_);
    rowsTaken_ = y + 1;
  }
  changed_.notify_all();
}

}  // namespace talvik
