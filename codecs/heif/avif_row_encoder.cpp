/*
 * Copies rows into a libheif image as they arrive and encodes that image in Finish. Start decides
 * which channels are kept and builds either one interleaved plane or separate full-size planes;
 * both leave a list of channel targets, so WriteRow works the same way for either. The order is
 * Start, WriteRow once for each row, then Finish; the image and the row count track this, and a
 * call out of turn raises logic_error. Start empties the stream, but encoded bytes reach it only
 * in Finish.
 */
#include "codecs/heif/avif_row_encoder.h"

#include <limits>
#include <utility>
#include <stdexcept>

#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr int kFastestSpeed = 9;
constexpr int kSampleBits = 8;
constexpr const char* kSpeedParameter = "speed";
constexpr const char* kChromaParameter = "chroma";
constexpr const char* kFullChroma = "444";
constexpr const char* kIccProfileType = "prof";
constexpr int kWriterApiVersion = 1;

struct EncodingOptionsRelease {
  void operator()(heif_encoding_options* options) const { Heif().heif_encoding_options_free(options); }
};

// A short write becomes an error value, which heif_context_write hands back to Finish to be raised
// there.
heif_error WriteToStream(heif_context*, const void* data, size_t size, void* stream) {
  if (static_cast<Stream*>(stream)->Write(data, size) != size)
    return HeifFailure(heif_error_Encoding_error, "Stream write error");
  return HeifSuccess();
}

// Lossless coding keeps red, green and blue as they are: no conversion to
// luma and chroma, which would round.
HeifNclxPtr IdentityNclx() {
  HeifNclxPtr nclx(Heif().heif_nclx_color_profile_alloc());
  if (!nclx) throw ImageException("HEIF error: out of memory");
  nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
  nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
  nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
  // Full range uses 0 to 255 as they stand; limited range would rescale the samples and round
  // them.
  nclx->full_range_flag = 1;
  return nclx;
}

// The library takes metadata sizes as int, and a larger size would not survive the cast.
int IntSize(size_t size) {
  if (size > static_cast<size_t>(std::numeric_limits<int>::max())) throw ImageException("HEIF error: block too large");
  return static_cast<int>(size);
}

}  // namespace

// Effort 0 gives speed 9 and kMaxEffort gives 0. The multiplication comes first because effort /
// kMaxEffort in integers would be 0 for every effort below the maximum.
int AvifSpeedForEffort(int effort) {
  if (effort == kFormatsOwnChoice) return kDefaultAvifSpeed;
  return kFastestSpeed - effort * kFastestSpeed / kMaxEffort;
}

// The copied settings still point at the caller's metadata, which must live until Finish has read
// it.
AvifRowEncoder::AvifRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

void AvifRowEncoder::Start(const EncoderInput& input, Stream& out) {
  if (!IsEncoderLayout(input.layout)) throw ImageException("AVIF rows must be 8-bit grey, RGB or RGBA");
  CheckRasterSize(input.layout.width, input.layout.height, kRgbaChannels);
  input_ = input.layout;
  // Alpha is kept only if the rows have it and it is not opaque throughout; grey rows get three
  // channels.
  channels_ = input.layout.channels == kRgbaChannels && !input.opaqueAlpha ? kRgbaChannels : kRgbChannels;
  if (settings_.lossless)
    CreatePlanarImage();
  else
    CreateInterleavedImage();
  out_ = &out;
  rowsWritten_ = 0;
  // Emptied only once the image exists, so a refused layout or size leaves the stream's contents
  // alone.
  out.SetPosition(0);
  out.SetSize(0);
}

void AvifRowEncoder::CreateInterleavedImage() {
  heif_image* image = nullptr;
  CheckHeif(Heif().heif_image_create(static_cast<int>(input_.width), static_cast<int>(input_.height), heif_colorspace_RGB,
                              channels_ == kRgbaChannels ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                              &image));
  // Owned from here on, so a throw in a later step releases the image.
  image_.reset(image);
  targets_.clear();
  CheckHeif(Heif().heif_image_add_plane(image, heif_channel_interleaved, static_cast<int>(input_.width),
                                 static_cast<int>(input_.height), kSampleBits));
  int stride = 0;
  uint8_t* samples = Heif().heif_image_get_plane(image, heif_channel_interleaved, &stride);
  if (samples == nullptr) throw ImageException("HEIF error: out of memory");
  // The channels share one plane: each starts c bytes in and steps over a whole pixel. In RGBA,
  // blue is at bytes 2, 6, 10 and so on.
  for (uint32_t c = 0; c < channels_; ++c) targets_.push_back({samples + c, stride, channels_, c});
}

// With the identity matrix the luma plane holds green, the blue-difference
// plane blue and the red-difference plane red.
void AvifRowEncoder::CreatePlanarImage() {
  heif_image* image = nullptr;
  CheckHeif(Heif().heif_image_create(static_cast<int>(input_.width), static_cast<int>(input_.height),
                              heif_colorspace_YCbCr, heif_chroma_444, &image));
  image_.reset(image);
  targets_.clear();
  // Each plane is paired with the row channel it takes: 1 is green, 2 blue, 0 red. Alpha stands
  // last so that a three-channel image stops before it.
  constexpr std::pair<heif_channel, uint32_t> kPlanes[] = {
      {heif_channel_Y, 1}, {heif_channel_Cb, 2}, {heif_channel_Cr, 0}, {heif_channel_Alpha, 3}};
  for (uint32_t p = 0; p < channels_; ++p) {
    const auto [channel, rowChannel] = kPlanes[p];
    CheckHeif(Heif().heif_image_add_plane(image, channel, static_cast<int>(input_.width), static_cast<int>(input_.height),
                                   kSampleBits));
    int stride = 0;
    uint8_t* samples = Heif().heif_image_get_plane(image, channel, &stride);
    if (samples == nullptr) throw ImageException("HEIF error: out of memory");
    targets_.push_back({samples, stride, 1, rowChannel});
  }
  // Without this profile the planes would not be marked as holding green, blue and red, and a
  // reader would convert them as luma and chroma.
  const HeifNclxPtr nclx = IdentityNclx();
  CheckHeif(Heif().heif_image_set_nclx_color_profile(image, nclx.get()));
}

void AvifRowEncoder::WriteRow(const uint8_t* row) {
  if (!image_ || rowsWritten_ >= input_.height) throw std::logic_error("AvifRowEncoder: row outside the image");
  const bool grey = input_.channels == kGreyChannels;
  for (const ChannelTarget& target : targets_) {
    // Widened before multiplying, since stride times row can pass 32 bits in a large image.
    uint8_t* out = target.samples + static_cast<size_t>(target.stride) * rowsWritten_;
    // A grey row has one sample a pixel, so every target reads that same sample and red, green and
    // blue come out equal.
    const uint8_t* in = row + (grey ? 0 : target.rowChannel);
    // The input steps by the rows' channel count, not the image's: RGBA rows written without alpha
    // advance 4 bytes while only 3 are taken.
    for (uint32_t x = 0; x < input_.width; ++x, in += input_.channels, out += target.step) *out = *in;
  }
  ++rowsWritten_;
}

// Only an ICC profile is attached; with another kind of description the image is left as it is.
void AvifRowEncoder::SetColour(heif_image& image) const {
  if (settings_.profile == nullptr || settings_.profile->kind != ColourDescription::Kind::Icc) return;
  const std::vector<uint8_t>& icc = settings_.profile->icc;
  CheckHeif(Heif().heif_image_set_raw_color_profile(&image, kIccProfileType, icc.data(), icc.size()));
}

// The blocks are attached to an image already encoded into the context, so this runs after
// encoding and before the context is written. Kinds other than EXIF and XMP are passed over.
void AvifRowEncoder::AddMetadata(heif_context& context, const heif_image_handle& handle) const {
  if (settings_.metadata == nullptr) return;
  for (const MetadataBlock& block : *settings_.metadata) {
    if (block.kind == MetadataBlock::Kind::Exif)
      CheckHeif(Heif().heif_context_add_exif_metadata(&context, &handle, block.bytes.data(), IntSize(block.bytes.size())));
    else if (block.kind == MetadataBlock::Kind::Xmp)
      CheckHeif(Heif().heif_context_add_XMP_metadata(&context, &handle, block.bytes.data(), IntSize(block.bytes.size())));
  }
}

void AvifRowEncoder::Finish() {
  if (!image_ || rowsWritten_ != input_.height) throw std::logic_error("AvifRowEncoder: finished before the last row");
  HeifContextPtr context = NewHeifContext();
  heif_encoder* made = nullptr;
  CheckHeif(Heif().heif_context_get_encoder_for_format(context.get(), heif_compression_AV1, &made));
  const HeifEncoderPtr encoder(made);
  CheckHeif(Heif().heif_encoder_set_parameter_integer(made, kSpeedParameter, AvifSpeedForEffort(settings_.effort)));
  const std::unique_ptr<heif_encoding_options, EncodingOptionsRelease> options(Heif().heif_encoding_options_alloc());
  if (!options) throw ImageException("HEIF error: out of memory");
  if (settings_.lossless) {
    CheckHeif(Heif().heif_encoder_set_lossless(made, 1));
    // Blue and red sit in the chroma planes here, so sharing chroma between pixels would lose
    // samples.
    CheckHeif(Heif().heif_encoder_set_parameter_string(made, kChromaParameter, kFullChroma));
  } else {
    CheckHeif(Heif().heif_encoder_set_lossy_quality(made, settings_.quality));
  }
  // Set before encoding, which takes the profile from the image.
  SetColour(*image_);
  heif_image_handle* handle = nullptr;
  CheckHeif(Heif().heif_context_encode_image(context.get(), image_.get(), made, options.get(), &handle));
  const HeifHandlePtr encoded(handle);
  AddMetadata(*context, *handle);
  heif_writer writer{kWriterApiVersion, WriteToStream};
  CheckHeif(Heif().heif_context_write(context.get(), &writer, out_));
  // Frees the samples and marks the picture as done: another WriteRow or Finish raises until Start
  // is called again.
  image_.reset();
}

}  // namespace talvik
