/*
 * Reads the colour description and the EXIF and XMP blocks from an image handle into values the
 * caller owns. Sizes are checked against the limit before a buffer is allocated. An ICC profile or
 * metadata block that cannot be used adds a warning and is dropped, so the picture itself can
 * still be read.
 */
#include "codecs/heif/heif_source_info.h"

#include <cstring>
#include <string_view>

#include "imaging/big_endian.h"
#include "imaging/exif_block.h"
#include "codecs/heif/heif_library.h"

namespace talvik {

namespace {

constexpr std::string_view kExifType = "Exif";
constexpr std::string_view kXmpType = "mime";
constexpr std::string_view kXmpContentType = "application/rdf+xml";

// The library's texts, where it may give none.
std::string_view TextOf(const char* text) { return text != nullptr ? text : ""; }

std::vector<uint8_t> IccOf(const heif_image_handle& handle, std::vector<std::string>& warnings) {
  const size_t size = Heif().heif_image_handle_get_raw_color_profile_size(&handle);
  // Size 0 means there is no profile and passes silently; only an oversized one is worth a
  // warning. In both cases the empty result tells HeifColourOf to leave the kind as it was.
  if (size == 0 || size > kMaxHeifMetadataBytes) {
    if (size != 0) warnings.push_back("The ICC profile is too large and was ignored");
    return {};
  }
  std::vector<uint8_t> icc(size);
  if (Heif().heif_image_handle_get_raw_color_profile(&handle, icc.data()).code != heif_error_Ok) {
    warnings.push_back("The ICC profile could not be read and was ignored");
    return {};
  }
  return icc;
}

// Fills nclx only on success; on failure it is left untouched and no warning is given.
bool NclxOf(const heif_image_handle& handle, NclxColour& nclx) {
  heif_color_profile_nclx* read = nullptr;
  // The library may hand over a profile with a failure too: it is freed
  // either way.
  const heif_error result = Heif().heif_image_handle_get_nclx_color_profile(&handle, &read);
  // A null pointer is fine here, as unique_ptr does not call its deleter for one. The fields are
  // copied out below before the profile is freed on return.
  const HeifNclxPtr owned(read);
  if (result.code != heif_error_Ok || read == nullptr) return false;
  nclx.primaries = static_cast<uint16_t>(read->color_primaries);
  nclx.transfer = static_cast<uint16_t>(read->transfer_characteristics);
  nclx.matrix = static_cast<uint16_t>(read->matrix_coefficients);
  nclx.fullRange = read->full_range_flag != 0;
  return true;
}


}  // namespace

ColourDescription HeifColourOf(const heif_image_handle& handle, std::vector<std::string>& warnings) {
  ColourDescription colour;
  switch (Heif().heif_image_handle_get_color_profile_type(&handle)) {
    case heif_color_profile_type_prof:
    case heif_color_profile_type_rICC:
      colour.icc = IccOf(handle, warnings);
      // The kind is set only when there are bytes to back it, so a caller that sees Icc can rely
      // on a profile being present.
      if (!colour.icc.empty()) colour.kind = ColourDescription::Kind::Icc;
      break;
    case heif_color_profile_type_nclx:
      if (NclxOf(handle, colour.nclx)) colour.kind = ColourDescription::Kind::Nclx;
      break;
    default:
      break;
  }
  return colour;
}

std::vector<MetadataBlock> HeifMetadataOf(const heif_image_handle& handle, std::vector<std::string>& warnings) {
  // The list is sized to the same maximum that is passed to the library, which bounds what it
  // writes. Blocks past that maximum are not fetched and give no warning.
  std::vector<heif_item_id> ids(kMaxHeifMetadataBlocks);
  const int count = Heif().heif_image_handle_get_list_of_metadata_block_IDs(&handle, nullptr, ids.data(),
                                                                     kMaxHeifMetadataBlocks);
  std::vector<MetadataBlock> blocks;
  for (int i = 0; i < count; ++i) {
    const std::string_view type = TextOf(Heif().heif_image_handle_get_metadata_type(&handle, ids[i]));
    const bool exif = type == kExifType;
    // The content type is asked for only when the type is "mime", since other data can be stored
    // under that type too. Blocks that are neither EXIF nor XMP are skipped without a warning.
    if (!exif && (type != kXmpType ||
                  TextOf(Heif().heif_image_handle_get_metadata_content_type(&handle, ids[i])) != kXmpContentType))
      continue;
    const size_t size = Heif().heif_image_handle_get_metadata_size(&handle, ids[i]);
    std::vector<uint8_t> bytes;
    // An oversized block leaves bytes empty, just as a failed read does, so both end in the
    // warning below. A block of exactly 16777216 bytes is still taken.
    if (size <= kMaxHeifMetadataBytes) {
      bytes.resize(size);
      if (Heif().heif_image_handle_get_metadata(&handle, ids[i], bytes.data()).code != heif_error_Ok) bytes.clear();
    }
    // This has to come before the empty check, so that a block with no TIFF part left is also
    // reported and dropped.
    if (exif) bytes = ExifTiffPart(bytes);
    if (bytes.empty()) {
      warnings.push_back(exif ? "An EXIF block could not be read and was left out"
                              : "An XMP packet could not be read and was left out");
      continue;
    }
    blocks.push_back({exif ? MetadataBlock::Kind::Exif : MetadataBlock::Kind::Xmp, {}, std::move(bytes)});
  }
  return blocks;
}

}  // namespace talvik
