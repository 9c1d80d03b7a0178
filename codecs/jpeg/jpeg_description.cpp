#include "codecs/jpeg/jpeg_description.h"

#include <iterator>

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_metadata_writer.h"
#include "codecs/jpeg/jpeg_reader.h"
#include "codecs/jpeg/jpeg_row_decoder.h"
#include "codecs/jpeg/jpeg_row_encoder.h"
#include "codecs/jpeg/jpeg_warnings.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "imaging/bitmap_layouts.h"

namespace talvik {

namespace {

// Fitted Huffman tables have the library keep the image's coefficients
// (kCoefficientPixelBytes); a picture grey in every pixel is held back at
// one byte a pixel until its end.
constexpr uint64_t kGreyHoldPixelBytes = 1;

bool MatchesJpegHead(std::span<const uint8_t> head) {
  return head.size() >= kJpegStartOfImageSize && head[0] == kJpegMarkerPrefix && head[1] == kJpegStartOfImageCode;
}

// As the window's JPEG picture reads a file: accurately, into the screen's
// layout (the reader chooses none), telling whether the file is grey and
// progressive and what the library repaired.
class JpegPicture : public OpenedReader<JpegReader> {
public:
  explicit JpegPicture(Stream& stream)
      : OpenedReader(stream, [](JpegReader& reader) { reader.SetSpeedMode(JpegSpeed::Accurate); }) {}

  void Decode(RasterImage& raster, EncodeSettings& written, std::vector<std::string>& warnings) override {
    raster.SetDescription(DeviceDescription(0, 0));
    OpenedReader::Decode(raster, written, warnings);
    written.grayscale = Opened().IsGrayscale();
    written.progressive = Opened().IsProgressive();
    warnings = JpegWarningTexts(Opened().Warnings());
  }
};

std::unique_ptr<PictureDecoder> OpenJpegPicture(Stream& stream) { return std::make_unique<JpegPicture>(stream); }

void WriteJpegPicture(Stream& stream, RasterImage& raster, const EncodeSettings& settings) {
  JpegWriter writer;
  writer.SetQuality(settings.quality);
  writer.SetProgressive(settings.progressive);
  writer.SetGrayscale(settings.grayscale);
  writer.WriteImage(&stream, &raster);
}

std::unique_ptr<ImageSource> OpenJpegSource(Stream& stream) { return std::make_unique<JpegRowDecoder>(stream); }

std::unique_ptr<RowEncoder> CreateJpegEncoder(const EncodeSettings& settings) {
  return std::make_unique<JpegRowEncoder>(settings);
}

// The library's decodes at 1/2 and 1/4 alias fine detail into the result
// unless each side keeps 4.5 times the result's pixels; 1/8 (a block's
// average) needs 9 times. Measured over results 1.1 to 72 times smaller than
// a 2,400 x 1,600 zone plate and photographs (tools/bench/zone_plate sweep):
// with these margins every result lies within 1 dB of the same filter on the
// full decode for photographs, and at least 48 dB from the zone plate's
// exact resize (docs/benchmark.md).
double JpegShrinkMargin(unsigned denominator) {
  constexpr double kReducedTransformMargin = 4.5;
  constexpr double kBlockAverageMargin = 9.0;
  constexpr unsigned kBlockAverageDenominator = 8;
  return denominator >= kBlockAverageDenominator ? kBlockAverageMargin : kReducedTransformMargin;
}

FormatDescription MakeJpegDescription() {
  FormatDescription d;
  d.name = "JPEG";
  d.extensions = {"jpg", "jpeg", "jpe", "jfif"};
  d.headBytes = kJpegStartOfImageSize;
  d.matchesHead = MatchesJpegHead;
  d.openSource = OpenJpegSource;
  d.shrinkDenominators.assign(std::begin(JpegRowDecoder::kScaleDenominators),
                              std::end(JpegRowDecoder::kScaleDenominators));
  d.shrinkMargin = JpegShrinkMargin;
  d.createEncoder = CreateJpegEncoder;
  d.takes.quality = true;
  d.fewestBytesPixelBytes = kCoefficientPixelBytes + kGreyHoldPixelBytes;
  d.keepsAlpha = false;
  // The library neither writes nor decodes larger frames; a file of one
  // scan streams up to them (a progressive file keeps the raster limit).
  d.limits.maxWidth = JPEG_MAX_DIMENSION;
  d.limits.maxHeight = JPEG_MAX_DIMENSION;
  d.limits.maxStreamedSide = JPEG_MAX_DIMENSION;
  // The entropy-coded data of a file of one scan with Huffman tables takes
  // at least two bits a block (a DC code and an end-of-block code, of one
  // bit at least), and the image has a block for every 64 pixels at least:
  // at most 256 pixels for every byte of the file. An arithmetic-coded
  // file's data has no such bound (CheckJpegRowsSize).
  d.limits.maxDeclaredPerFileByte = 256;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true, .comment = true, .holds = JpegHoldsBlock};
  return d;
}

}  // namespace

const FormatDescription& JpegDescription() {
  static const FormatDescription description = MakeJpegDescription();
  return description;
}

const PictureCodec& JpegPictureCodec() {
  static const PictureCodec codec{OpenJpegPicture, WriteJpegPicture};
  return codec;
}

}  // namespace talvik
