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

namespace talvik {

namespace {

// Fitted Huffman tables have the library keep the image's coefficients, two
// bytes for each of three samples at most; a picture grey in every pixel is
// held back at one byte a pixel until its end.
constexpr uint64_t kCoefficientPixelBytes = 6;
constexpr uint64_t kGreyHoldPixelBytes = 1;

bool MatchesJpegHead(std::span<const uint8_t> head) {
  return head.size() >= kJpegStartOfImageSize && head[0] == kJpegMarkerPrefix && head[1] == kJpegStartOfImageCode;
}

// As the window's JPEG picture reads a file: accurately, into the layout
// the raster was given.
void ReadJpegPicture(Stream& stream, RasterImage& raster, EncodeSettings& written, std::vector<std::string>& warnings) {
  JpegReader reader;
  reader.SetSpeedMode(JpegSpeed::Accurate);
  reader.ReadImage(&stream, raster);
  written.grayscale = reader.IsGrayscale();
  written.progressive = reader.IsProgressive();
  warnings = JpegWarningTexts(reader.Warnings());
}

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

FormatDescription MakeJpegDescription() {
  FormatDescription d;
  d.name = "JPEG";
  d.extensions = {"jpg", "jpeg", "jpe", "jfif"};
  d.headBytes = kJpegStartOfImageSize;
  d.matchesHead = MatchesJpegHead;
  d.openSource = OpenJpegSource;
  d.shrinkDenominators.assign(std::begin(JpegRowDecoder::kScaleDenominators),
                              std::end(JpegRowDecoder::kScaleDenominators));
  d.createEncoder = CreateJpegEncoder;
  d.fewestBytesPixelBytes = kCoefficientPixelBytes + kGreyHoldPixelBytes;
  d.keepsAlpha = false;
  // The library refuses larger frames.
  d.maxWidth = JPEG_MAX_DIMENSION;
  d.maxHeight = JPEG_MAX_DIMENSION;
  d.carries = MetadataKinds{.exif = true, .xmp = true, .icc = true, .comment = true, .holds = JpegHoldsBlock};
  d.readPicture = ReadJpegPicture;
  d.writePicture = WriteJpegPicture;
  return d;
}

}  // namespace

const FormatDescription& JpegDescription() {
  static const FormatDescription description = MakeJpegDescription();
  return description;
}

}  // namespace talvik
