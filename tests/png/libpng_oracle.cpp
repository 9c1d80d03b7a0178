/*
 * Decodes a PNG held in memory with libpng and returns its pixels as 16-bit RGBA. DecodeWithLibpng
 * owns the buffers and the libpng structs, and ReadAll makes the libpng calls that can fail.
 * ReadFromMemory feeds them bytes, and KeepError stores libpng's message in the image and jumps
 * back into ReadAll, which then returns false.
 */
#include "libpng_oracle.h"

#include <png.h>

#include <cstring>

namespace talvik::testing {

namespace {

struct MemoryReader {
  const uint8_t* data;
  size_t size;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  // The remaining size is compared, not position + count, because position never passes size and
  // so the subtraction cannot wrap. png_error does not return, so a short file never reaches the
  // memcpy.
  if (reader->size - reader->position < count) png_error(png, "read past the end of the file");
  std::memcpy(out, reader->data + reader->position, count);
  reader->position += count;
}

// libpng requires its error handler not to return. The message is copied before the jump, while
// its text is still valid.
void KeepError(png_structp png, png_const_charp message) {
  *static_cast<std::string*>(png_get_error_ptr(png)) = message;
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The only function that calls setjmp: it owns no object with a destructor;
// everything it fills belongs to the caller.
bool ReadAll(png_structp png, png_infop info, MemoryReader* reader, LibpngImage* image, std::vector<uint8_t>* raw,
             std::vector<png_bytep>* rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, reader, ReadFromMemory);
  png_read_info(png, info);
  // These fields describe the file as stored, so they are read before png_read_update_info
  // rewrites the info for the expanded output.
  image->width = png_get_image_width(png, info);
  image->height = png_get_image_height(png, info);
  image->bitDepth = png_get_bit_depth(png, info);
  image->colorType = png_get_color_type(png, info);
  image->hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_expand_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFFFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  raw->assign(rowBytes * image->height, 0);
  rows->resize(image->height);
  for (uint32_t y = 0; y < image->height; ++y) (*rows)[y] = raw->data() + rowBytes * y;
  png_read_image(png, rows->data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool DecodeWithLibpng(const Bytes& file, LibpngImage& image) {
  image = LibpngImage{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &image.error, KeepError, IgnoreWarning);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{file.data(), file.size(), 0};
  std::vector<uint8_t> raw;
  std::vector<png_bytep> rows;
  const bool ok = ReadAll(png, info, &reader, &image, &raw, &rows);
  // Runs after success and failure alike, since ReadAll returns normally in both cases.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) return false;
  image.pixels.resize(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    // Each pixel is four samples of two bytes, high byte first: 0x12 then 0x34 gives 0x1234.
    const uint8_t* p = raw.data() + i * 8;
    image.pixels[i] = Rgba16{static_cast<uint16_t>(p[0] << 8 | p[1]), static_cast<uint16_t>(p[2] << 8 | p[3]),
                             static_cast<uint16_t>(p[4] << 8 | p[5]), static_cast<uint16_t>(p[6] << 8 | p[7])};
  }
  return true;
}

}  // namespace talvik::testing
