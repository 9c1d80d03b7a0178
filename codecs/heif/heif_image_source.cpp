#include "codecs/heif/heif_image_source.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "codecs/heif/heif_item_references.h"
#include "codecs/heif/heif_source_info.h"
#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kMaxSampleBits = 16;
constexpr int kMaxWarnings = 16;
constexpr uint8_t kDecodingOptionsVersion = 3;

// The library gives sides as signed numbers; zero and negative ones are refused before the cast,
// which would turn -1 into 4294967295.
uint32_t SideOf(int side) {
  if (side <= 0) throw ImageException("HEIF error: the image has no size");
  return static_cast<uint32_t>(side);
}

// The planes of the rows' channels, in their order.
constexpr heif_channel kPlanes[kRgbaChannels] = {heif_channel_R, heif_channel_G, heif_channel_B, heif_channel_Alpha};

struct DecodingOptionsRelease {
  void operator()(heif_decoding_options* options) const { Heif().heif_decoding_options_free(options); }
};

}  // namespace

HeifImageSource::HeifImageSource(Stream& stream) : reader_(stream), context_(NewHeifContext()) {
  Heif().heif_context_set_maximum_image_size_limit(context_.get(), kHeifLibraryLimitSide);
  CheckHeif(Heif().heif_context_read_from_reader(context_.get(), &HeifStreamReader::Callbacks(), &reader_, nullptr));
  CheckHeifItemReferences(stream, reader_.Start(), reader_.FileBytes());
  heif_image_handle* primary = nullptr;
  CheckHeif(Heif().heif_context_get_primary_image_handle(context_.get(), &primary));
  primary_.reset(primary);
  storedWidth_ = SideOf(Heif().heif_image_handle_get_width(primary));
  storedHeight_ = SideOf(Heif().heif_image_handle_get_height(primary));
  Info().colour = HeifColourOf(*primary, Info().warnings);
  Info().metadata = HeifMetadataOf(*primary, Info().warnings);
  // The library applies the file's rotation and mirroring to every image it
  // decodes; an EXIF or XMP orientation no longer describes the rows.
  Info().turnedByReader = true;
  chosen_ = primary;
  Choose(nullptr);
}

// Sets the layout for the chosen image (the primary one when `thumbnail` is
// null), as the library will decode it.
void HeifImageSource::Choose(HeifHandlePtr thumbnail) {
  if (thumbnail) {
    chosen_ = thumbnail.get();
    if (Heif().heif_image_handle_get_color_profile_type(chosen_) != heif_color_profile_type_not_present)
      Info().colour = HeifColourOf(*chosen_, Info().warnings);
    thumbnail_ = std::move(thumbnail);
  }
  layout_.width = SideOf(Heif().heif_image_handle_get_width(chosen_));
  layout_.height = SideOf(Heif().heif_image_handle_get_height(chosen_));
  layout_.channels = Heif().heif_image_handle_has_alpha_channel(chosen_) ? kRgbaChannels : kRgbChannels;
  layout_.sampleBytes = Heif().heif_image_handle_get_luma_bits_per_pixel(chosen_) > kBitsPerByte ? 2 : 1;
  premultiplied_ = layout_.HasAlpha() && Heif().heif_image_handle_is_premultiplied_alpha(chosen_) != 0;
}

void HeifImageSource::ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) {
  if (image_) throw std::logic_error("HeifImageSource: shrinking after decoding");
  std::vector<heif_item_id> ids(kMaxHeifThumbnails);
  const int count = Heif().heif_image_handle_get_list_of_thumbnail_IDs(primary_.get(), ids.data(), kMaxHeifThumbnails);
  HeifHandlePtr best;
  for (int i = 0; i < count; ++i) {
    heif_image_handle* found = nullptr;
    if (Heif().heif_image_handle_get_thumbnail(primary_.get(), ids[i], &found).code != heif_error_Ok) continue;
    HeifHandlePtr thumbnail(found);
    const int width = Heif().heif_image_handle_get_width(found);
    const int height = Heif().heif_image_handle_get_height(found);
    if (width <= 0 || height <= 0 || static_cast<uint64_t>(width) < minWidth ||
        static_cast<uint64_t>(height) < minHeight)
      continue;
    if (!best || int64_t{width} * height < int64_t{Heif().heif_image_handle_get_width(best.get())} *
                                               Heif().heif_image_handle_get_height(best.get()))
      best = std::move(thumbnail);
  }
  if (best && int64_t{Heif().heif_image_handle_get_width(best.get())} * Heif().heif_image_handle_get_height(best.get()) <
                  int64_t{storedWidth_} * storedHeight_)
    TryThumbnail(std::move(best));
}

// The thumbnail is decoded at once, before the caller takes its size: one
// that does not decode leaves the primary image chosen, with a warning,
// since the primary image may well decode.
void HeifImageSource::TryThumbnail(HeifHandlePtr thumbnail) {
  const ColourDescription primaryColour = Info().colour;
  const size_t warnings = Info().warnings.size();
  Choose(std::move(thumbnail));
  try {
    Decode();
  } catch (const ImageException&) {
    image_.reset();
    planes_ = HeifPlaneRows{};
    Info().warnings.resize(warnings);
    Info().colour = primaryColour;
    chosen_ = primary_.get();
    thumbnail_.reset();
    Choose(nullptr);
    Info().warnings.emplace_back("the stored thumbnail is damaged; the main image was decoded instead");
  }
}

void HeifImageSource::Decode() {
  CheckRasterSize(layout_.width, layout_.height, uint64_t{layout_.channels} * layout_.sampleBytes);
  CheckHeldPixels(layout_.width, layout_.height, static_cast<uint64_t>(reader_.FileBytes()));
  const std::unique_ptr<heif_decoding_options, DecodingOptionsRelease> options(Heif().heif_decoding_options_alloc());
  if (!options) throw ImageException("HEIF error: out of memory");
  if (options->version >= kDecodingOptionsVersion) options->strict_decoding = 0;
  // Planes of red, green and blue (and alpha): the output the library
  // converts its decoded planes to fastest (measured against interleaved
  // rows: the same samples, a tenth less of an AVIF file's decoding time).
  heif_image* decoded = nullptr;
  CheckHeif(Heif().heif_decode_image(chosen_, &decoded, heif_colorspace_RGB, heif_chroma_444, options.get()));
  image_.reset(decoded);
  TakeWarnings();
  // Every later read trusts each plane to hold the layout's rows.
  for (uint32_t c = 0; c < layout_.channels; ++c) {
    const int bits = Heif().heif_image_get_bits_per_pixel_range(decoded, kPlanes[c]);
    const bool bitsFit = layout_.sampleBytes == 1 ? bits == kBitsPerByte : bits > kBitsPerByte && bits <= kMaxSampleBits;
    const uint8_t* plane = Heif().heif_image_get_plane_readonly(decoded, kPlanes[c], &strides_[c]);
    if (plane == nullptr || !bitsFit ||
        Heif().heif_image_get_width(decoded, kPlanes[c]) != static_cast<int>(layout_.width) ||
        Heif().heif_image_get_height(decoded, kPlanes[c]) != static_cast<int>(layout_.height) || strides_[c] < 0 ||
        static_cast<uint64_t>(strides_[c]) < uint64_t{layout_.width} * layout_.sampleBytes)
      throw ImageException("HEIF error: the decoded image does not match its description");
    planes_.rows[c] = plane;
    planes_.bits[c] = bits;
  }
}

// The warnings' texts are not kept alive by the library once it has handed
// them over: only their codes are read.
void HeifImageSource::TakeWarnings() {
  std::vector<heif_error> warnings(kMaxWarnings);
  const int count = Heif().heif_image_get_decoding_warnings(image_.get(), 0, warnings.data(), kMaxWarnings);
  for (int i = 0; i < count; ++i)
    Info().warnings.push_back("The HEIF decoder worked around damaged image data (error " +
                              std::to_string(warnings[i].code) + "." + std::to_string(warnings[i].subcode) + ")");
}

void HeifImageSource::ReadRow(uint8_t* row) {
  if (!image_) Decode();
  if (rowsRead_ >= layout_.height) throw std::logic_error("HeifImageSource: reading past the last row");
  HeifPlaneRows rows = planes_;
  for (uint32_t c = 0; c < layout_.channels; ++c) rows.rows[c] += static_cast<size_t>(strides_[c]) * rowsRead_;
  ++rowsRead_;
  CopyHeifRow(rows, layout_, row);
  if (premultiplied_) UnpremultiplyRow(layout_, row);
}

}  // namespace talvik
