/*
 * Turns a gathered RGBA picture into a one-image GIF. The pixels are reduced to palette indices
 * first, then the library's encoder is driven in the order the file is laid out: screen descriptor
 * with the global colour map, comments, image, end of file. A failed library call raises through
 * the writer's check, and the writer's destructor then closes the encoder.
 */
#include "codecs/gif/gif_row_encoder.h"

#include <string>

#include <gif_lib.h>

#include "codecs/gif/gif_palette.h"
#include "codecs/gif/gif_writer.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

void PutComments(const GifWriter& writer, const std::vector<MetadataBlock>* metadata) {
  if (metadata == nullptr) return;
  for (const MetadataBlock& block : *metadata) {
    if (block.kind != MetadataBlock::Kind::Comment || block.bytes.empty()) continue;
    // The library takes a zero-terminated string, which the block's bytes need not be.
    const std::string text(block.bytes.begin(), block.bytes.end());
    writer.Check(Gif().EGifPutComment(writer.gif, text.c_str()));
  }
}

}  // namespace

void GifRowEncoder::CheckPicture(const RowLayout& picture) const {
  if (picture.width == 0 || picture.height == 0 || picture.width > kMaxGifSide || picture.height > kMaxGifSide)
    RaiseImageTooLarge(picture.width, picture.height);
}

void GifRowEncoder::Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) {
  GifPalette palette = QuantisePicture(pixels, picture.width, picture.height, SpeedForEffort(settings_.effort));
  // Swapping with an empty vector releases the memory, which clear() would not; only the palette's
  // indices are needed from here.
  std::vector<uint8_t>().swap(pixels);

  GifWriter writer(out);
  ColorMapObject* map = MakeColourMap(palette);
  const int screen = Gif().EGifPutScreenDesc(writer.gif, static_cast<int>(picture.width), static_cast<int>(picture.height),
                                       kGifColourResolution, 0, map);
  // The library has copied the map by now. It is freed before the result is checked, since a throw
  // would leak it.
  Gif().GifFreeMapObject(map);
  writer.Check(screen);
  PutComments(writer, settings_.metadata);
  PutGifImage(writer, palette, picture.width, picture.height, false, 0, DISPOSAL_UNSPECIFIED, false);
  writer.Close();
}

}  // namespace talvik
