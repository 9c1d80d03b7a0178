/*
 * Walks a GIF's records up to the next image descriptor and gathers what they say into one
 * GifFirstFrame. Extensions met on the way fill in the comments, loop count, delay, disposal and
 * transparent index; the descriptor then adds the geometry and colours and ends the walk. The
 * library is left at the start of that image's pixel data, which the caller must consume before
 * asking for another frame. Each call uses a fresh RecordWalk, so nothing gathered for one frame
 * carries over to the next.
 */
#include "codecs/gif/gif_first_frame.h"

#include <algorithm>
#include <cstring>

#include "imaging/exception.h"

namespace talvik {

namespace {

// The comments kept from one file, all together; what lies past it is cut.
constexpr size_t kMaxCommentBytes = size_t{1} << 20;
constexpr uint8_t kFirstNonAscii = 0x80;
constexpr uint8_t kUtf8TwoBytesLead = 0xC0;
constexpr uint8_t kUtf8Continuation = 0x80;
constexpr uint8_t kSixBits = 0x3F;
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kApplicationBytes = 11;

// GIF comments are 8-bit text of no declared encoding: taken as Latin-1.
std::string Latin1ToUtf8(const std::vector<uint8_t>& text) {
  std::string utf8;
  for (uint8_t c : text) {
    if (c < kFirstNonAscii) {
      utf8 += static_cast<char>(c);
    } else {
      // The top two bits go into the lead byte and the low six into the continuation: 0xE9 becomes
      // 0xC3 0xA9.
      utf8 += static_cast<char>(kUtf8TwoBytesLead | c >> 6);
      utf8 += static_cast<char>(kUtf8Continuation | (c & kSixBits));
    }
  }
  return utf8;
}

class RecordWalk {
public:
  explicit RecordWalk(GifFile& file) : file_(file), gif_(file.Get()) {}

  std::optional<GifFirstFrame> Read() {
    for (;;) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      file_.Check(Gif().DGifGetRecordType(&gif_, &type));
      if (type == IMAGE_DESC_RECORD_TYPE) return ReadImageDescriptor();
      if (type == TERMINATE_RECORD_TYPE) return std::nullopt;
      if (type == EXTENSION_RECORD_TYPE) ReadExtension();
    }
  }

private:
  void ReadExtension() {
    int code = 0;
    GifByteType* block = nullptr;
    file_.Check(Gif().DGifGetExtension(&gif_, &code, &block));
    std::vector<uint8_t> text;
    bool first = true;
    // Set by the application block's name and used by the blocks after it: with the bytes 3, 1, 5,
    // 0 (length first) loopCount becomes 5.
    bool looping = false;
    while (block != nullptr) {
      if (code == GRAPHICS_EXT_FUNC_CODE && first) ReadGraphicsControl(block);
      // NETSCAPE2.0, then a block of 1 and the 16-bit loop count.
      if (code == APPLICATION_EXT_FUNC_CODE && first)
        looping = block[0] == kApplicationBytes && std::memcmp(block + 1, "NETSCAPE2.0", kApplicationBytes) == 0;
      else if (looping && block[0] >= 3 && block[1] == 1)
        frame_.loopCount = block[2] | block[3] << 8;
      // block[0] is the length and the text starts at block + 1. A block that would pass the limit
      // is left out whole, but the loop still steps over it.
      if (code == COMMENT_EXT_FUNC_CODE && commentBytes_ + block[0] <= kMaxCommentBytes) {
        text.insert(text.end(), block + 1, block + 1 + block[0]);
        commentBytes_ += block[0];
      }
      first = false;
      file_.Check(Gif().DGifGetExtensionNext(&gif_, &block));
    }
    if (!text.empty()) frame_.comments.push_back(Latin1ToUtf8(text));
  }

  // The last graphic control block before the image applies to it; one
  // the library cannot read is left out.
  void ReadGraphicsControl(const GifByteType* block) {
    GraphicsControlBlock control;
    if (Gif().DGifExtensionToGCB(block[0], block + 1, &control) != GIF_OK) return;
    transparentIndex_ = control.TransparentColor;
    frame_.delay = static_cast<uint32_t>(std::max(control.DelayTime, 0));
    frame_.disposal = control.DisposalMode;
  }

  GifFirstFrame ReadImageDescriptor() {
    file_.Check(Gif().DGifGetImageDesc(&gif_));
    const GifImageDesc& image = gif_.Image;
    frame_.left = static_cast<uint32_t>(image.Left);
    frame_.top = static_cast<uint32_t>(image.Top);
    frame_.width = static_cast<uint32_t>(image.Width);
    frame_.height = static_cast<uint32_t>(image.Height);
    frame_.interlaced = image.Interlace;
    // The frame's own table wins over the screen's.
    const ColorMapObject* map = image.ColorMap != nullptr ? image.ColorMap : gif_.SColorMap;
    if (map == nullptr || map->Colors == nullptr) throw ImageException("GIF error: the image has no colour table");
    // Every entry is filled first, so a pixel index past a short table still finds a defined
    // colour.
    for (auto& colour : frame_.colours) colour = {0, 0, 0, kOpaque};
    for (int i = 0; i < map->ColorCount && i < static_cast<int>(frame_.colours.size()); ++i)
      frame_.colours[static_cast<size_t>(i)] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue, kOpaque};
    // This must follow the table copy, which would otherwise overwrite the cleared entry. The
    // range test also turns away NO_TRANSPARENT_COLOR, which is negative.
    if (transparentIndex_ >= 0 && transparentIndex_ < static_cast<int>(frame_.colours.size())) {
      frame_.colours[static_cast<size_t>(transparentIndex_)] = {0, 0, 0, 0};
      frame_.transparent = true;
    }
    return std::move(frame_);
  }

  GifFile& file_;
  GifFileType& gif_;
  GifFirstFrame frame_;
  int transparentIndex_ = NO_TRANSPARENT_COLOR;
  size_t commentBytes_ = 0;
};

}  // namespace

// Here reaching the terminator without an image is an error, while ReadGifNextFrame reports it as
// an empty result.
GifFirstFrame ReadGifFirstFrame(GifFile& file) {
  std::optional<GifFirstFrame> frame = RecordWalk(file).Read();
  if (!frame) throw ImageException("GIF error: the file has no image");
  return std::move(*frame);
}

std::optional<GifFirstFrame> ReadGifNextFrame(GifFile& file) { return RecordWalk(file).Read(); }

}  // namespace talvik
