#include "codecs/jpeg/jpeg_row_decoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "codecs/jpeg/cmyk_color.h"
#include "codecs/jpeg/jpeg_column_bands.h"
#include "codecs/jpeg/jpeg_decoder.h"
#include "codecs/jpeg/jpeg_decoder_limits.h"
#include "codecs/jpeg/jpeg_markers.h"
#include "imaging/exif_block.h"
#include "imaging/image_handler.h"
#include "imaging/orientation.h"

namespace talvik {

namespace {

constexpr size_t kCmykSamples = 4;
// Rows narrower than this are decoded whole by one thread: a band would
// cost more to hand over than it saves.
constexpr uint32_t kLeastBandedWidth = 2048;
// Bands beyond these add a decoder that reads the whole file for little.
constexpr unsigned kMostBands = 3;
// A band's decoder: the library's state and its rows of blocks.
constexpr uint64_t kBandDecoderBytes = uint64_t{1} << 20;

uint32_t DivideRoundingUp(uint32_t size, unsigned denominator) {
  return static_cast<uint32_t>((uint64_t{size} + denominator - 1) / denominator);
}

void ConvertCmykRow(const uint8_t* cmyk, uint8_t* rgb, uint32_t width) {
  for (uint32_t x = 0; x < width; ++x, cmyk += kCmykSamples, rgb += kRgbChannels) {
    const RgbSamples s = CmykToSamples(cmyk[0], cmyk[1], cmyk[2], cmyk[3]);
    rgb[0] = s.red;
    rgb[1] = s.green;
    rgb[2] = s.blue;
  }
}

void InvertSamples(uint8_t* samples, size_t count) {
  constexpr uint8_t kFullSample = 255;
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(kFullSample - samples[i]);
}

}  // namespace

JpegRowDecoder::JpegRowDecoder(Stream& stream)
    : stream_(stream), start_(stream.Position()), fileBytes_(stream.Remaining()) {
  if (!AtJpegStartOfImage(stream)) RaiseWrongImageFormat();
  markers_ = std::make_unique<JpegMarkerCapture>();
  decoder_ = std::make_unique<JpegDecoder>(stream, markers_.get());
  ReadHeader();
}

JpegRowDecoder::~JpegRowDecoder() = default;

bool JpegRowDecoder::IsScaleDenominator(unsigned denominator) {
  return std::find(std::begin(kScaleDenominators), std::end(kScaleDenominators), denominator) !=
         std::end(kScaleDenominators);
}

JpegScaledSize JpegRowDecoder::ScaledSize(uint32_t width, uint32_t height, unsigned denominator) {
  if (!IsScaleDenominator(denominator)) throw std::invalid_argument("JPEG scale denominator must be 1, 2, 4 or 8");
  return JpegScaledSize{DivideRoundingUp(width, denominator), DivideRoundingUp(height, denominator)};
}

uint32_t JpegRowDecoder::FileWidth() const { return decoder_->Info().image_width; }

uint32_t JpegRowDecoder::FileHeight() const { return decoder_->Info().image_height; }

void JpegRowDecoder::ReadHeader() {
  const jpeg_decompress_struct& info = decoder_->Info();
  TakeMarkers();
  NoteWarnings(decoder_->Warnings());
  kind_ = decoder_->Kind();
  multipleScans_ = decoder_->MultipleScans();
  // A file of several scans (progressive, or sequential with components in
  // scans of their own) is absorbed whole into the library's coefficients:
  // it keeps the raster limit. Others hold only a few rows of blocks.
  if (multipleScans_)
    CheckJpegImageSize(info.image_width, info.image_height);
  else
    CheckJpegRowsSize(info.image_width, info.image_height, info.arith_code != FALSE, fileBytes_);
  ComputeOutputSize();
}

// The profile and the metadata of the markers before the first scan; those
// between the scans of a progressive file are not kept.
void JpegRowDecoder::TakeMarkers() {
  markers_->closed = true;
  SourceInfo& info = Info();
  markers_->icc.Finish(info.colour, info.warnings);
  info.metadata = std::move(markers_->blocks);
  markers_->blocks.clear();
  for (const MetadataBlock& block : info.metadata)
    if (block.kind == MetadataBlock::Kind::Exif) info.orientation = ExifBlockOrientation(block.bytes);
  if (markers_->leftOut) info.warnings.emplace_back(kMetadataPastLimitWarning);
}

void JpegRowDecoder::NoteWarnings(JpegWarnings warnings) {
  const JpegWarnings fresh = warnings & ~warningsNoted_;
  if (fresh == 0) return;
  warningsNoted_ |= fresh;
  for (std::string& text : JpegWarningTexts(fresh)) Info().warnings.push_back(std::move(text));
}

// The settings of the whole-image reader as the picture drives it.
void JpegRowDecoder::ComputeOutputSize() {
  decoder_->SetOutput(JpegOutput{.scaleDenominator = denominator_});
  const jpeg_decompress_struct& info = decoder_->Info();
  layout_.width = info.output_width;
  layout_.height = info.output_height;
  layout_.channels = inkRows_ ? kRgbaChannels : kind_ == JpegSampleKind::Gray ? kGreyChannels : kRgbChannels;
  layout_.sampleBytes = 1;
}

void JpegRowDecoder::SetScaleDenominator(unsigned denominator) {
  if (!IsScaleDenominator(denominator)) throw std::invalid_argument("JPEG scale denominator must be 1, 2, 4 or 8");
  if (started_) throw std::logic_error("JPEG scale chosen after the first row");
  denominator_ = denominator;
  ComputeOutputSize();
}

void JpegRowDecoder::ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) {
  unsigned chosen = 1;
  for (unsigned denominator : kScaleDenominators) {
    const JpegScaledSize scaled = ScaledSize(FileWidth(), FileHeight(), denominator);
    if (scaled.width >= minWidth && scaled.height >= minHeight) chosen = denominator;
  }
  SetScaleDenominator(chosen);
}

bool JpegRowDecoder::HandInkRows() {
  if (kind_ != JpegSampleKind::Cmyk || started_) return inkRows_;
  inkRows_ = true;
  // Files with Adobe's marker store each ink inverted (255 no ink).
  invertedInk_ = decoder_->Info().saw_Adobe_marker != FALSE;
  layout_.channels = kRgbaChannels;
  return true;
}

void JpegRowDecoder::UseThreads(unsigned helpers) {
  if (started_) throw std::logic_error("JPEG threads chosen after the first row");
  helpers_ = helpers;
}

bool JpegRowDecoder::DecodesInBands() const {
  return !multipleScans_ && kind_ != JpegSampleKind::Cmyk && layout_.width >= kLeastBandedWidth;
}

uint64_t JpegRowDecoder::BytesPerThread() const {
  return DecodesInBands() ? JpegColumnBands::BandBytes(layout_) + kBandDecoderBytes : 0;
}

// Bands of columns, one a helper thread and the caller's idle meanwhile;
// the decoder of the header then stays as it is.
bool JpegRowDecoder::StartBands() {
  const unsigned bands = std::min(helpers_, kMostBands);
  if (bands < 2 || !DecodesInBands()) return false;
  std::vector<std::unique_ptr<Stream>> views;
  for (unsigned b = 0; b < bands; ++b) {
    std::unique_ptr<Stream> view = stream_.OpenReadView();
    if (!view) return false;
    view->SetPosition(start_);
    views.push_back(std::move(view));
  }
  bands_ = std::make_unique<JpegColumnBands>(std::move(views), JpegOutput{.scaleDenominator = denominator_}, layout_);
  return true;
}

// A progressive file is absorbed whole here, into the library's coefficient
// buffer; the progress monitor holds the scan limits meanwhile.
void JpegRowDecoder::Start() {
  if (StartBands()) {
    started_ = true;
    return;
  }
  jpeg_decompress_struct& info = decoder_->Info();
  decoder_->Guard([&] { jpeg_start_decompress(&info); });
  NoteWarnings(decoder_->Warnings());
  if (kind_ == JpegSampleKind::Cmyk && !inkRows_) cmykRow_.resize(size_t{layout_.width} * kCmykSamples);
  started_ = true;
}

void JpegRowDecoder::ReadRow(uint8_t* row) {
  if (rowsRead_ >= layout_.height) throw std::logic_error("JPEG row read past the last row");
  if (!started_) Start();
  if (bands_) {
    bands_->ReadRow(row);
    ++rowsRead_;
    NoteWarnings(bands_->Warnings());
    return;
  }
  jpeg_decompress_struct& info = decoder_->Info();
  JSAMPROW target = kind_ == JpegSampleKind::Cmyk && !inkRows_ ? cmykRow_.data() : row;
  JDIMENSION read = 0;
  decoder_->Guard([&] { read = jpeg_read_scanlines(&info, &target, 1); });
  NoteWarnings(decoder_->Warnings());
  ++rowsRead_;
  // The source never suspends, so a row always comes; should none come,
  // the row reads as zero, as missing rows of the whole-image reader do.
  if (read == 0)
    std::memset(row, 0, layout_.RowBytes());
  else if (invertedInk_)
    InvertSamples(row, layout_.RowBytes());
  else if (kind_ == JpegSampleKind::Cmyk && !inkRows_)
    ConvertCmykRow(cmykRow_.data(), row, layout_.width);
}

}  // namespace talvik
