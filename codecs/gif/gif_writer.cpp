/*
 * Wraps the library's GIF encoder so that its C-style results become exceptions and its handle is
 * closed on every path. Bytes leave through a callback that writes to the stream kept as the
 * encoder's user data, so the stream must outlive the writer. A caller opens a writer, puts the
 * screen descriptor, then extensions and images, and calls Close to learn whether the ending was
 * written; the destructor closes too, but drops any error.
 */
#include "codecs/gif/gif_writer.h"

#include <new>
#include <vector>

#include "codecs/gif/gif_file.h"
#include "imaging/encode_settings.h"

namespace talvik {

namespace {

constexpr int kLeastMapSize = 2;
constexpr int kFastestSpeed = 10;

// Exceptions must not unwind through the C library, so a failed write is answered with 0; a count
// short of the one asked for makes the library report a write error.
int WriteToStream(GifFileType* gif, const GifByteType* bytes, int count) {
  if (count <= 0) return 0;
  try {
    static_cast<Stream*>(gif->UserData)->WriteBuffer(bytes, static_cast<size_t>(count));
    return count;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

int SpeedForEffort(int effort) { return effort == kFormatsOwnChoice ? 0 : kFastestSpeed - effort; }

GifWriter::GifWriter(Stream& out) {
  int error = 0;
  gif = Gif().EGifOpen(&out, WriteToStream, &error);
  if (gif == nullptr) RaiseGifError(error);
  // Set before the screen descriptor, because the version stamp is written with it; comments and
  // graphic controls need GIF89a.
  Gif().EGifSetGifVersion(gif, true);
}

GifWriter::~GifWriter() {
  int error = 0;
  if (gif != nullptr) Gif().EGifCloseFile(gif, &error);
}

// Reads the error from the open handle, so it must not be given a failure after Close.
void GifWriter::Check(int result) const {
  if (result != GIF_OK) RaiseGifError(gif->Error);
}

void GifWriter::Close() {
  int error = 0;
  const int closed = Gif().EGifCloseFile(gif, &error);
  // Cleared before the result is checked, so that a throw does not leave the destructor to close
  // the handle again.
  gif = nullptr;
  if (closed != GIF_OK) RaiseGifError(error);
}

ColorMapObject* MakeColourMap(const GifPalette& palette) {
  // Doubling from 2 gives 2 entries for one colour and 8 for five; the spare entries stay black.
  // The library refuses a count that is not a power of two.
  int size = kLeastMapSize;
  while (size < static_cast<int>(palette.colours.size())) size *= 2;
  std::vector<GifColorType> colours(static_cast<size_t>(size), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.colours.size(); ++i)
    colours[i] = GifColorType{palette.colours[i][0], palette.colours[i][1], palette.colours[i][2]};
  ColorMapObject* map = Gif().GifMakeMapObject(size, colours.data());
  if (map == nullptr) throw std::bad_alloc();
  return map;
}

void PutGifImage(const GifWriter& writer, GifPalette& palette, uint32_t width, uint32_t height, bool control,
                 int delay, int disposal, bool localMap) {
  // A graphic control applies to the image that follows it, so it is written before the image
  // descriptor.
  if (control || palette.transparent >= 0) {
    GraphicsControlBlock block{disposal, false, delay, palette.transparent};
    GifByteType extension[4];
    const size_t length = Gif().EGifGCBToExtension(&block, extension);
    writer.Check(Gif().EGifPutExtension(writer.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension));
  }
  ColorMapObject* map = localMap ? MakeColourMap(palette) : nullptr;
  const int described =
      Gif().EGifPutImageDesc(writer.gif, 0, 0, static_cast<int>(width), static_cast<int>(height), false, map);
  // Freed before the check for the same reason as any map handed to the library: it keeps its own
  // copy, and a throw would leak this one.
  if (map != nullptr) Gif().GifFreeMapObject(map);
  writer.Check(described);
  for (uint32_t y = 0; y < height; ++y)
    writer.Check(Gif().EGifPutLine(writer.gif, palette.indices.data() + size_t{y} * width, static_cast<int>(width)));
}

}  // namespace talvik
