#include "codecs/png/png_row_encoder.h"

#include <cstring>
#include <stdexcept>

#include "codecs/png/png_chunk_writer.h"
#include "codecs/png/png_exception.h"
#include "codecs/png/png_icc_chunk.h"
#include "codecs/png/png_metadata_writer.h"
#include "codecs/png/png_writer.h"
#include "codecs/picture_codec.h"
#include "imaging/bitmap_layouts.h"

namespace talvik {

namespace {

constexpr uint8_t kByteDepth = 8;

// How rows made for results are compressed (see the header).
constexpr bool kAdaptiveFilters = true;
constexpr DeflateStrategy kStrategy = DeflateStrategy::dsRunLength;

// The raster the window's picture of that pixel format would hand the writer.
RawImageDescription WholeImageDescription(uint32_t channels) {
  return QueryDescription(channels == kGreyChannels ? qfGray | qfMask : qfRGB | qfAlpha | qfMask, 0, 0);
}

// The window's writer, with the profile after the header.
class ProfiledPngWriter : public RasterPngWriter {
public:
  explicit ProfiledPngWriter(const ColourDescription* profile) : profile_(profile) {}

protected:
  void EmitHeader(Stream& stream, AbstractImage& image) override {
    RasterPngWriter::EmitHeader(stream, image);
    if (profile_ != nullptr) EmitIccChunk(stream, profile_->icc);
  }

private:
  const ColourDescription* profile_;
};

}  // namespace

PngRowEncoder::PngRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

void PngRowEncoder::Start(const EncoderInput& input, Stream& out) {
  if (!IsEncoderLayout(input.layout)) throw PNGImageException("PNG rows must be 8-bit grey, RGB or RGBA");
  out_ = &out;
  layout_ = input.layout;
  whole_.reset();
  data_.reset();
  out.SetPosition(0);
  out.SetSize(0);
  const bool streams = layout_.channels == kRgbChannels || (layout_.channels == kRgbaChannels && input.opaqueAlpha);
  if (streams)
    StartRgb(layout_);
  else
    whole_ = std::make_unique<CollectedRows>(WholeImageDescription(layout_.channels), layout_);
}

void PngRowEncoder::StartRgb(const RowLayout& layout) {
  header_ = PngHeader{};
  header_.Width = layout.width;
  header_.Height = layout.height;
  header_.BitDepth = kByteDepth;
  header_.ColorType = kColorTypeRgb;
  EmitSignature(*out_);
  EmitHeaderChunk(*out_, header_);
  if (settings_.profile != nullptr) EmitIccChunk(*out_, settings_.profile->icc);
  if (settings_.metadata != nullptr) EmitMetadataChunks(*out_, *settings_.metadata);
  data_.emplace(*out_, layout.height, size_t{layout.width} * kRgbChannels, static_cast<uint8_t>(kRgbChannels),
                ZlibLevelOf(DeflateLevel::dlDefault), kStrategy);
}

void PngRowEncoder::WriteRow(const uint8_t* row) {
  if (whole_) {
    whole_->WriteRow(row);
    return;
  }
  uint8_t* samples = data_->Row();
  if (layout_.channels == kRgbChannels) {
    std::memcpy(samples, row, layout_.RowBytes());
  } else {
    for (uint32_t x = 0; x < layout_.width; ++x, row += kRgbaChannels, samples += kRgbChannels)
      std::memcpy(samples, row, kRgbChannels);
  }
  const size_t length = size_t{layout_.width} * kRgbChannels;
  data_->CompressRow(ChooseFilterForRow(kAdaptiveFilters, header_, data_->Row(), data_->PreviousRow(), length,
                                        static_cast<uint8_t>(kRgbChannels)));
}

void PngRowEncoder::Finish() {
  if (whole_) {
    ProfiledPngWriter writer(settings_.profile);
    writer.AdaptiveFilters = kAdaptiveFilters;
    writer.DeflateStrategy = kStrategy;
    writer.Metadata = settings_.metadata;
    WriteAfterInitialize(writer, *out_, whole_->Raster());
    whole_.reset();
    return;
  }
  data_->Finish();
  data_.reset();
  EmitChunk(*out_, PngChunkKind::ckIEND, nullptr, 0);
}

}  // namespace talvik
