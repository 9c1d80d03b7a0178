/*
 * Encodes rows into a PNG in one of two ways, chosen in Start. Streamed files get their chunks up
 * to the image data at once, then each WriteRow filters and deflates one row through data_.
 * Otherwise whole_ gathers the rows and Finish hands its raster to a writer that produces the
 * file. Start leaves one of whole_ and data_ set, and the later calls branch on whole_, so it must
 * run first.
 */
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
constexpr uint8_t kDeepDepth = 16;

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
  // InternalWrite goes on with metadata, palette and pixels after this call, so the iCCP chunk
  // lands before PLTE and IDAT, as the format requires.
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
  if (!IsEncoderLayout(input.layout, true)) throw PNGImageException("PNG rows must be grey, RGB or RGBA");
  out_ = &out;
  layout_ = input.layout;
  whole_.reset();
  data_.reset();
  // The file replaces whatever the stream held, from position 0.
  out.SetPosition(0);
  out.SetSize(0);
  // 16-bit rows always stream: their header needs no census of the pixels.
  const bool deep = layout_.sampleBytes == 2;
  // Gray never counts as opaque here, so 8-bit gray rows are gathered like 8-bit RGBA rows with
  // unknown alpha.
  const bool opaque = layout_.channels == kRgbChannels || (layout_.channels == kRgbaChannels && input.opaqueAlpha);
  if (deep)
    StartStreamed(layout_.channels == kGreyChannels ? kGreyChannels : opaque ? kRgbChannels : kRgbaChannels);
  else if (opaque)
    StartStreamed(kRgbChannels);
  else
    whole_ = std::make_unique<CollectedRows>(WholeImageDescription(layout_.channels), layout_);
}

// channels may be fewer than the layout's: opaque 16-bit RGBA rows 100 pixels wide are written
// with 3 * 2 = 6 bytes a pixel, 600 a row.
void PngRowEncoder::StartStreamed(uint32_t channels) {
  const bool deep = layout_.sampleBytes == 2;
  channels_ = channels;
  header_ = PngHeader{};
  header_.Width = layout_.width;
  header_.Height = layout_.height;
  header_.BitDepth = deep ? kDeepDepth : kByteDepth;
  header_.ColorType = channels == kGreyChannels ? kColorTypeGray : channels == kRgbChannels ? kColorTypeRgb : kColorTypeRgba;
  EmitSignature(*out_);
  EmitHeaderChunk(*out_, header_);
  if (settings_.profile != nullptr) EmitIccChunk(*out_, settings_.profile->icc);
  if (settings_.metadata != nullptr) EmitMetadataChunks(*out_, *settings_.metadata);
  const int level = settings_.pngLevel != kFormatsOwnChoice ? settings_.pngLevel : ZlibLevelOf(DeflateLevel::dlDefault);
  const auto pixelBytes = static_cast<uint8_t>(channels * layout_.sampleBytes);
  data_.emplace(*out_, layout_.height, size_t{layout_.width} * pixelBytes, pixelBytes, level, kStrategy);
}

// The row's samples as the file holds them: 16-bit ones big-endian, and an
// opaque alpha channel left out.
void PngRowEncoder::WriteRow(const uint8_t* row) {
  if (whole_) {
    whole_->WriteRow(row);
    return;
  }
  uint8_t* samples = data_->Row();
  const size_t sampleBytes = layout_.sampleBytes;
  const size_t pixelBytes = channels_ * sampleBytes;
  const size_t length = size_t{layout_.width} * pixelBytes;
  if (channels_ == layout_.channels) {
    std::memcpy(samples, row, length);
  } else {
    // The source steps over a whole layout pixel and the target over the kept samples only, which
    // drops the alpha: with 16-bit samples row advances 8 bytes and samples 6.
    for (uint32_t x = 0; x < layout_.width; ++x, row += layout_.channels * sampleBytes, samples += pixelBytes)
      std::memcpy(samples, row, pixelBytes);
  }
  // The copy left the samples in the machine's byte order. Loading each as a number and storing
  // its high byte first gives the file's order on any machine: 0x1234 becomes 0x12, 0x34.
  if (sampleBytes == 2) {
    for (size_t i = 0; i < length; i += 2) {
      uint16_t sample;
      std::memcpy(&sample, data_->Row() + i, sizeof sample);
      data_->Row()[i] = static_cast<uint8_t>(sample >> kByteDepth);
      data_->Row()[i + 1] = static_cast<uint8_t>(sample);
    }
  }
  // This has to follow the byte swap, since the filter is chosen from the bytes as the file holds
  // them.
  data_->CompressRow(ChooseFilterForRow(kAdaptiveFilters, header_, data_->Row(), data_->PreviousRow(), length,
                                        static_cast<uint8_t>(pixelBytes)));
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
  // The image data has to be completed before IEND, which must be the last chunk.
  data_->Finish();
  data_.reset();
  EmitChunk(*out_, PngChunkKind::ckIEND, nullptr, 0);
}

}  // namespace talvik
