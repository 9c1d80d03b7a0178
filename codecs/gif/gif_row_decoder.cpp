#include "codecs/gif/gif_row_decoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// The four passes of an interlaced frame: first line and step of each.
constexpr uint32_t kPassStart[] = {0, 4, 2, 1};
constexpr uint32_t kPassStep[] = {8, 8, 4, 2};

}  // namespace

GifRowDecoder::GifRowDecoder(Stream& stream) : file_(std::make_unique<GifFile>(stream)) {
  const auto fileBytes = static_cast<uint64_t>(stream.Size());
  frame_ = ReadGifFirstFrame(*file_);
  if (frame_.width == 0 || frame_.height == 0) throw ImageException("GIF error: the image has no pixels");
  const GifFileType& gif = file_->Get();
  uint32_t width = static_cast<uint32_t>(gif.SWidth);
  uint32_t height = static_cast<uint32_t>(gif.SHeight);
  if (width == 0 || height == 0) {
    width = frame_.width;
    height = frame_.height;
    frame_.left = 0;
    frame_.top = 0;
  }
  const bool covers =
      frame_.left == 0 && frame_.top == 0 && frame_.width >= width && frame_.height >= height;
  layout_ = RowLayout{width, height, covers && !frame_.transparent ? kRgbChannels : kRgbaChannels, 1};
  // The screen is held to the raster limit as if it were decoded whole, and
  // an interlaced frame's indices to the working memory of a load.
  CheckRasterSize(width, height, layout_.channels);
  if (frame_.interlaced && uint64_t{frame_.width} * frame_.height > kMaxLoadWorkingBytes)
    RaiseImageTooLarge(frame_.width, frame_.height);
  if (frame_.interlaced) CheckHeldPixels(frame_.width, frame_.height, fileBytes);
  for (const std::string& comment : frame_.comments)
    Info().metadata.push_back(MetadataBlock{MetadataBlock::Kind::Comment, {}, {comment.begin(), comment.end()}});
}

GifRowDecoder::~GifRowDecoder() = default;

// The frame's memory is left as it comes and filled line by line, so that
// a file that ends early costs only the lines it holds.
void GifRowDecoder::ReadInterlacedFrame() {
  frameIndices_ = std::make_unique_for_overwrite<uint8_t[]>(size_t{frame_.width} * frame_.height);
  for (size_t pass = 0; pass < std::size(kPassStart); ++pass)
    for (uint32_t line = kPassStart[pass]; line < frame_.height; line += kPassStep[pass])
      file_->Check(Gif().DGifGetLine(&file_->Get(), frameIndices_.get() + size_t{line} * frame_.width,
                               static_cast<int>(frame_.width)));
}

// Lines are asked for in order, so a frame stored in order is read on.
const uint8_t* GifRowDecoder::FrameLine(uint32_t line) {
  if (frame_.interlaced) {
    if (!frameIndices_) ReadInterlacedFrame();
    return frameIndices_.get() + size_t{line} * frame_.width;
  }
  lineIndices_.resize(frame_.width);
  file_->Check(Gif().DGifGetLine(&file_->Get(), lineIndices_.data(), static_cast<int>(frame_.width)));
  return lineIndices_.data();
}

void GifRowDecoder::PlaceLine(const uint8_t* indices, uint8_t* row) const {
  if (frame_.left >= layout_.width) return;
  const uint32_t visible = std::min(frame_.width, layout_.width - frame_.left);
  uint8_t* pixel = row + size_t{frame_.left} * layout_.channels;
  for (uint32_t x = 0; x < visible; ++x, pixel += layout_.channels)
    std::memcpy(pixel, frame_.colours[indices[x]].data(), layout_.channels);
}

void GifRowDecoder::ReadRow(uint8_t* row) {
  if (rowsRead_ >= layout_.height) throw std::logic_error("GIF row read past the last row");
  const uint32_t y = rowsRead_++;
  if (layout_.channels == kRgbaChannels) std::memset(row, 0, layout_.RowBytes());
  if (y < frame_.top || y - frame_.top >= frame_.height) return;
  PlaceLine(FrameLine(y - frame_.top), row);
}

}  // namespace talvik
