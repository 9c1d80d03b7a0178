#include "codecs/gif/gif_frames.h"

#include <algorithm>
#include <cstring>

#include "imaging/exception.h"
#include "imaging/row_source.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint32_t kPassStart[] = {0, 4, 2, 1};
constexpr uint32_t kPassStep[] = {8, 8, 4, 2};
constexpr uint32_t kMillisecondsPerDelay = 10;
constexpr uint64_t kCanvasPixelBytes = 2 * kRgbaChannels;  // the screen, and the screen put back

// The frame's lines in the order they are stored: in order, or by the four
// passes of an interlaced frame.
std::vector<uint32_t> StoredLineOrder(const GifFirstFrame& frame) {
  std::vector<uint32_t> order;
  order.reserve(frame.height);
  if (!frame.interlaced) {
    for (uint32_t line = 0; line < frame.height; ++line) order.push_back(line);
    return order;
  }
  for (size_t pass = 0; pass < std::size(kPassStart); ++pass)
    for (uint32_t line = kPassStart[pass]; line < frame.height; line += kPassStep[pass]) order.push_back(line);
  return order;
}

// A NETSCAPE2.0 block's count is the repeats after the first play (0 for
// ever), as viewers play it; a file without one plays once.
uint32_t PlaysOf(int repeats) {
  constexpr uint32_t kMostPlays = 0xFFFF;
  return repeats == 0 ? 0 : std::min(static_cast<uint32_t>(repeats) + 1, kMostPlays);
}

// The library keeps a record of every image descriptor it has read (and a
// copy of its colour map) until the file is closed; a file of many frames
// would grow them without end, so each frame's record goes once it is read.
void ForgetSavedImages(GifFileType& gif) {
  Gif().GifFreeSavedImages(&gif);
  gif.SavedImages = nullptr;
  gif.ImageCount = 0;
}

}  // namespace

GifFrames::GifFrames(Stream& stream) {
  const int64_t start = stream.Position();
  CountFrames(stream);
  stream.SetPosition(start);
  file_ = std::make_unique<GifFile>(stream);
}

GifFrames::~GifFrames() = default;

void GifFrames::CountFrames(Stream& stream) {
  GifFile file(stream);
  width_ = static_cast<uint32_t>(file.Get().SWidth);
  height_ = static_cast<uint32_t>(file.Get().SHeight);
  bool first = true;
  while (std::optional<GifFirstFrame> frame = ReadGifNextFrame(file)) {
    if (first && (width_ == 0 || height_ == 0)) {
      width_ = frame->width;
      height_ = frame->height;
    }
    if (first) {
      if (width_ == 0 || height_ == 0) throw ImageException("GIF error: the image has no pixels");
      CheckRasterSize(width_, height_, kCanvasPixelBytes);
    }
    if (frame->loopCount >= 0) loopCount_ = PlaysOf(frame->loopCount);
    first = false;
    ++frameCount_;
    int codeSize = 0;
    GifByteType* block = nullptr;
    file.Check(Gif().DGifGetCode(&file.Get(), &codeSize, &block));
    while (block != nullptr) file.Check(Gif().DGifGetCodeNext(&file.Get(), &block));
    ForgetSavedImages(file.Get());
  }
  if (frameCount_ == 0) throw ImageException("GIF error: the file has no image");
}

// What the frame drawn last leaves for the next.
void GifFrames::Dispose() {
  if (!drawn_) return;
  if (last_.disposal == DISPOSE_PREVIOUS && !before_.empty()) {
    canvas_.swap(before_);
    return;
  }
  if (last_.disposal != DISPOSE_BACKGROUND) return;
  for (uint32_t y = last_.top; y < std::min<uint64_t>(uint64_t{last_.top} + last_.height, height_); ++y) {
    if (last_.left >= width_) break;
    const uint32_t visible = std::min(last_.width, width_ - last_.left);
    std::memset(canvas_.data() + (size_t{y} * width_ + last_.left) * kRgbaChannels, 0, size_t{visible} * kRgbaChannels);
  }
}

void GifFrames::DrawFrame(const GifFirstFrame& frame) {
  if (frame.disposal == DISPOSE_PREVIOUS) before_ = canvas_;
  line_.resize(frame.width);
  for (const uint32_t line : StoredLineOrder(frame)) {
    file_->Check(Gif().DGifGetLine(&file_->Get(), line_.data(), static_cast<int>(frame.width)));
    const uint64_t y = uint64_t{frame.top} + line;
    if (y >= height_ || frame.left >= width_) continue;
    const uint32_t visible = std::min(frame.width, width_ - frame.left);
    uint8_t* pixel = canvas_.data() + (y * width_ + frame.left) * kRgbaChannels;
    for (uint32_t x = 0; x < visible; ++x, pixel += kRgbaChannels) {
      const std::array<uint8_t, 4>& colour = frame.colours[line_[x]];
      if (colour[3] != 0) std::memcpy(pixel, colour.data(), kRgbaChannels);
    }
  }
}

const uint8_t* GifFrames::NextFrame(uint32_t& durationMs) {
  std::optional<GifFirstFrame> frame = ReadGifNextFrame(*file_);
  if (!frame) throw ImageException("GIF error: the file has no more images");
  ForgetSavedImages(file_->Get());
  if (canvas_.empty()) canvas_.assign(size_t{width_} * height_ * kRgbaChannels, 0);
  Dispose();
  DrawFrame(*frame);
  durationMs = frame->delay * kMillisecondsPerDelay;
  last_ = std::move(*frame);
  drawn_ = true;
  return canvas_.data();
}

}  // namespace talvik
