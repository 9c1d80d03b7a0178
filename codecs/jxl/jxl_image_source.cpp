/*
 * Opening a picture reads its header, checks its size and settles the row layout and the libjxl
 * pixel format, but decodes nothing. The first ReadRow hands DecodeJxlPixels the position saved in
 * start_ and fills pixels_ with the whole frame; that call and later ones copy out one row each,
 * counted by rowsRead_.
 */
#include "codecs/jxl/jxl_image_source.h"

#include <cstring>
#include <stdexcept>

#include "imaging/orientation.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint32_t kByteBits = 8;

}  // namespace

JxlImageSource::JxlImageSource(Stream& stream)
    : stream_(stream), start_(stream.Position()) {
  // Measured before ReadJxlHeader, which moves the stream on and would leave Remaining short of
  // the file's size.
  const auto fileBytes = static_cast<uint64_t>(stream.Remaining());
  JxlHeader header = ReadJxlHeader(stream);
  const JxlBasicInfo& basic = header.basic;
  layout_.width = basic.xsize;
  layout_.height = basic.ysize;
  layout_.channels = (basic.num_color_channels == 1 ? kGreyChannels : kRgbChannels) + (basic.alpha_bits > 0 ? 1 : 0);
  layout_.sampleBytes = basic.bits_per_sample > kByteBits ? 2 : 1;
  CheckRasterSize(layout_.width, layout_.height, uint64_t{layout_.channels} * layout_.sampleBytes);
  // The library's own planes outweigh the samples: 8-bit RGBA is 4 bytes a pixel in the check
  // above, but 4 * 14 = 56 here.
  CheckRasterSize(layout_.width, layout_.height, uint64_t{layout_.channels} * kJxlDecoderChannelBytes);
  CheckHeldPixels(layout_.width, layout_.height, fileBytes);
  format_ = JxlPixelFormat{layout_.channels, layout_.sampleBytes == 2 ? JXL_TYPE_UINT16 : JXL_TYPE_UINT8,
                           JXL_NATIVE_ENDIAN, 0};

  SourceInfo& info = Info();
  info.orientation = IsOrientation(static_cast<int>(basic.orientation)) ? static_cast<int>(basic.orientation)
                                                                          : kOrientationAsStored;
  info.colour = std::move(header.colour);
  info.metadata = std::move(header.metadata);
  info.warnings = std::move(header.warnings);
}

uint64_t JxlImageSource::HeldBytes() const {
  return uint64_t{layout_.width} * layout_.height * layout_.channels * kJxlDecoderChannelBytes;
}

void JxlImageSource::ReadRow(uint8_t* row) {
  if (rowsRead_ >= layout_.height) throw std::logic_error("JPEG XL row past the last row");
  if (!decoded_) {
    pixels_.resize(layout_.RowBytes() * layout_.height);
    DecodeJxlPixels(stream_, start_, format_, pixels_);
    // Set only once decoding has returned, so a decode that throws is not taken for a finished
    // one.
    decoded_ = true;
  }
  std::memcpy(row, pixels_.data() + rowsRead_++ * layout_.RowBytes(), layout_.RowBytes());
}

}  // namespace talvik
