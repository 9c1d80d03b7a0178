/*
 * Encodes a generated test picture with libheif and returns the finished file as bytes.
 * MakeHeifFile gets the picture from PatternImage, which also attaches the colour profiles, then
 * encodes it, adds the optional thumbnail and metadata, and writes the context through
 * AppendBytes. libheif errors passed to Check become exceptions.
 */
#include "tests/support/heif_file_builder.h"

#include <stdexcept>

namespace talvik::testing {

namespace {

void Check(const heif_error& result) {
  if (result.code != heif_error_Ok) throw std::runtime_error(std::string("libheif: ") + result.message);
}

// Smooth ramps with a sharp edge, alpha rising across.
uint16_t PatternSample(const HeifFixture& f, int x, int y, int channel) {
  // 255 for 8 bits, 1023 for 10. The ramps below reach it in the last column or row, and their
  // divisors need a width and height of at least 2.
  const int max = (1 << f.bits) - 1;
  switch (channel) {
    case 0: return static_cast<uint16_t>(x * max / (f.width - 1));
    case 1: return static_cast<uint16_t>(y * max / (f.height - 1));
    // The sharp edge lies at half the width: with 8 bits the value jumps from 63 to 191.
    case 2: return static_cast<uint16_t>(x < f.width / 2 ? max / 4 : max * 3 / 4);
    default: return static_cast<uint16_t>((x + y) * max / (f.width + f.height - 2));
  }
}

heif_image* PatternImage(const HeifFixture& f) {
  const bool deep = f.bits > 8;
  // Above 8 bits a sample takes two bytes, low byte first, so the layout has to agree with the
  // byte writes below.
  const heif_chroma chroma = deep ? (f.alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
                                  : (f.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  heif_image* image = nullptr;
  Check(heif_image_create(f.width, f.height, heif_colorspace_RGB, chroma, &image));
  Check(heif_image_add_plane(image, heif_channel_interleaved, f.width, f.height, f.bits));
  int stride = 0;
  uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
  const int channels = f.alpha ? 4 : 3;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      for (int c = 0; c < channels; ++c) {
        const uint16_t v = PatternSample(f, x, y, c);
        // Rows are placed by the stride libheif reports, which may be more than the pixels need.
        // Within a row of deep RGB, x = 2 and c = 1 land at byte (2 * 3 + 1) * 2 = 14.
        uint8_t* at = plane + static_cast<size_t>(y) * stride + (static_cast<size_t>(x) * channels + c) * (deep ? 2 : 1);
        at[0] = static_cast<uint8_t>(v);
        if (deep) at[1] = static_cast<uint8_t>(v >> 8);
      }
  if (!f.icc.empty()) Check(heif_image_set_raw_color_profile(image, "prof", f.icc.data(), f.icc.size()));
  // The primaries alone decide whether an nclx profile is attached; a transfer value without them
  // has no effect.
  if (f.primaries != 0) {
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    Check(heif_nclx_color_profile_set_color_primaries(nclx, static_cast<uint16_t>(f.primaries)));
    Check(heif_nclx_color_profile_set_transfer_characteristics(nclx, static_cast<uint16_t>(f.transfer)));
    nclx->full_range_flag = 1;
    Check(heif_image_set_nclx_color_profile(image, nclx));
    // The image holds its own copy of the profile, so this one can be freed.
    heif_nclx_color_profile_free(nclx);
  }
  return image;
}

// libheif may deliver the file in several pieces, so each call appends. The last argument is the
// vector given to heif_context_write.
heif_error AppendBytes(heif_context*, const void* data, size_t size, void* out) {
  auto* bytes = static_cast<HeifBytes*>(out);
  bytes->insert(bytes->end(), static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

}  // namespace

HeifBytes MakeHeifFile(const HeifFixture& f) {
  heif_context* context = heif_context_alloc();
  heif_image* image = PatternImage(f);
  heif_encoder* encoder = nullptr;
  Check(heif_context_get_encoder_for_format(context, f.compression, &encoder));
  // The coding is lossy, so decoded pixels come close to PatternSample but need not equal it.
  Check(heif_encoder_set_lossy_quality(encoder, 90));
  heif_encoding_options* options = heif_encoding_options_alloc();
  // The orientation travels as an encoding option; the pattern's pixels are not turned here.
  options->image_orientation = f.orientation;
  heif_image_handle* handle = nullptr;
  Check(heif_context_encode_image(context, image, encoder, options, &handle));
  // The thumbnail and the metadata attach to the main image's handle, so they follow its encoding
  // and precede the write.
  if (f.thumbnailSide > 0)
    Check(heif_context_encode_thumbnail(context, image, handle, encoder, options, f.thumbnailSide, nullptr));
  if (!f.exif.empty())
    Check(heif_context_add_exif_metadata(context, handle, f.exif.data(), static_cast<int>(f.exif.size())));
  if (!f.xmp.empty())
    Check(heif_context_add_XMP_metadata(context, handle, f.xmp.data(), static_cast<int>(f.xmp.size())));
  HeifBytes bytes;
  heif_writer writer{1, AppendBytes};
  Check(heif_context_write(context, &writer, &bytes));
  heif_image_handle_release(handle);
  heif_encoding_options_free(options);
  heif_encoder_release(encoder);
  heif_image_release(image);
  heif_context_free(context);
  return bytes;
}

}  // namespace talvik::testing
