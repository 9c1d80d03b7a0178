#include "codecs/gif/gif_row_encoder.h"

#include <string>

#include <gif_lib.h>

#include "codecs/gif/gif_file.h"
#include "codecs/gif/gif_palette.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint32_t kMaxGifSide = 0xFFFF;
constexpr int kColourResolution = 8;
constexpr int kLeastMapSize = 2;
constexpr int kFastestSpeed = 10;

// The library's palette search: speed 10 - N for effort N, from 10
// (fastest) to 1; 0 keeps its own default (4).
int SpeedForEffort(int effort) { return effort == kFormatsOwnChoice ? 0 : kFastestSpeed - effort; }

int WriteToStream(GifFileType* gif, const GifByteType* bytes, int count) {
  if (count <= 0) return 0;
  try {
    static_cast<Stream*>(gif->UserData)->WriteBuffer(bytes, static_cast<size_t>(count));
    return count;
  } catch (const std::exception&) {
    return 0;
  }
}

struct GifWriter {
  GifFileType* gif = nullptr;
  ~GifWriter() {
    int error = 0;
    if (gif != nullptr) EGifCloseFile(gif, &error);
  }
  void Check(int result) const {
    if (result != GIF_OK) RaiseGifError(gif->Error);
  }
};

// The colour map of the palette, padded to the power of two GIF asks for.
ColorMapObject* MakeColourMap(const GifPalette& palette) {
  int size = kLeastMapSize;
  while (size < static_cast<int>(palette.colours.size())) size *= 2;
  std::vector<GifColorType> colours(static_cast<size_t>(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.colours.size(); ++i)
    colours[i] = GifColorType{palette.colours[i][0], palette.colours[i][1], palette.colours[i][2]};
  ColorMapObject* map = GifMakeMapObject(size, colours.data());
  if (map == nullptr) throw std::bad_alloc();
  return map;
}

void PutComments(const GifWriter& writer, const std::vector<MetadataBlock>* metadata) {
  if (metadata == nullptr) return;
  for (const MetadataBlock& block : *metadata) {
    if (block.kind != MetadataBlock::Kind::Comment || block.bytes.empty()) continue;
    const std::string text(block.bytes.begin(), block.bytes.end());
    writer.Check(EGifPutComment(writer.gif, text.c_str()));
  }
}

}  // namespace

void GifRowEncoder::CheckPicture(const RowLayout& picture) const {
  if (picture.width == 0 || picture.height == 0 || picture.width > kMaxGifSide || picture.height > kMaxGifSide)
    RaiseImageTooLarge(picture.width, picture.height);
}

void GifRowEncoder::Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) {
  GifPalette palette = QuantisePicture(pixels, picture.width, picture.height, SpeedForEffort(settings_.effort));
  std::vector<uint8_t>().swap(pixels);

  GifWriter writer;
  int error = 0;
  writer.gif = EGifOpen(&out, WriteToStream, &error);
  if (writer.gif == nullptr) RaiseGifError(error);
  EGifSetGifVersion(writer.gif, true);
  ColorMapObject* map = MakeColourMap(palette);
  const int screen = EGifPutScreenDesc(writer.gif, static_cast<int>(picture.width), static_cast<int>(picture.height),
                                       kColourResolution, 0, map);
  GifFreeMapObject(map);
  writer.Check(screen);
  PutComments(writer, settings_.metadata);
  if (palette.transparent >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, palette.transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    writer.Check(EGifPutExtension(writer.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  }
  writer.Check(EGifPutImageDesc(writer.gif, 0, 0, static_cast<int>(picture.width), static_cast<int>(picture.height),
                                false, nullptr));
  for (uint32_t y = 0; y < picture.height; ++y)
    writer.Check(EGifPutLine(writer.gif, palette.indices.data() + size_t{y} * picture.width,
                             static_cast<int>(picture.width)));
  const int closed = EGifCloseFile(writer.gif, &error);
  writer.gif = nullptr;
  if (closed != GIF_OK) RaiseGifError(error);
}

}  // namespace talvik
