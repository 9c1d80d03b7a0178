// libheif's functions as the HEIF codec calls them: through a table filled
// when a HEIF-family file, or a question only the library can answer (which
// formats the build reads and writes), first needs them. Linking the
// library would start it and the coders it links (HEVC, AV1) in every
// process, at a cost of a few milliseconds that a run over small files of
// other formats would pay for nothing. Where the build links libheif
// statically (Windows) the table holds the linked functions; elsewhere the
// shared library is opened by its versioned name.
#pragma once

#include <libheif/heif.h>

#include "codecs/late/late_library.h"

namespace talvik {

// Every libheif function the codec calls, each under its own name.
#define TALVIK_HEIF_FUNCTIONS(X) \
  X(heif_context_add_XMP_metadata) \
  X(heif_context_add_exif_metadata) \
  X(heif_context_alloc) \
  X(heif_context_encode_image) \
  X(heif_context_free) \
  X(heif_context_get_encoder_for_format) \
  X(heif_context_get_primary_image_handle) \
  X(heif_context_read_from_reader) \
  X(heif_context_set_maximum_image_size_limit) \
  X(heif_context_write) \
  X(heif_decode_image) \
  X(heif_decoding_options_alloc) \
  X(heif_decoding_options_free) \
  X(heif_encoder_release) \
  X(heif_encoder_set_lossless) \
  X(heif_encoder_set_lossy_quality) \
  X(heif_encoder_set_parameter_integer) \
  X(heif_encoder_set_parameter_string) \
  X(heif_encoding_options_alloc) \
  X(heif_encoding_options_free) \
  X(heif_have_decoder_for_format) \
  X(heif_have_encoder_for_format) \
  X(heif_image_add_plane) \
  X(heif_image_create) \
  X(heif_image_get_bits_per_pixel_range) \
  X(heif_image_get_decoding_warnings) \
  X(heif_image_get_height) \
  X(heif_image_get_plane) \
  X(heif_image_get_plane_readonly) \
  X(heif_image_get_width) \
  X(heif_image_handle_get_color_profile_type) \
  X(heif_image_handle_get_height) \
  X(heif_image_handle_get_list_of_metadata_block_IDs) \
  X(heif_image_handle_get_list_of_thumbnail_IDs) \
  X(heif_image_handle_get_luma_bits_per_pixel) \
  X(heif_image_handle_get_metadata) \
  X(heif_image_handle_get_metadata_content_type) \
  X(heif_image_handle_get_metadata_size) \
  X(heif_image_handle_get_metadata_type) \
  X(heif_image_handle_get_nclx_color_profile) \
  X(heif_image_handle_get_raw_color_profile) \
  X(heif_image_handle_get_raw_color_profile_size) \
  X(heif_image_handle_get_thumbnail) \
  X(heif_image_handle_get_width) \
  X(heif_image_handle_has_alpha_channel) \
  X(heif_image_handle_is_premultiplied_alpha) \
  X(heif_image_handle_release) \
  X(heif_image_release) \
  X(heif_image_set_nclx_color_profile) \
  X(heif_image_set_raw_color_profile) \
  X(heif_init) \
  X(heif_nclx_color_profile_alloc) \
  X(heif_nclx_color_profile_free)

struct HeifApi {
  TALVIK_HEIF_FUNCTIONS(TALVIK_LATE_MEMBER)
};

// Opens the library and fills the table, once per process; false when the
// library or one of its functions is missing.
bool LoadHeifApi();

// The table; only after LoadHeifApi answered true.
const HeifApi& Heif();

}  // namespace talvik
