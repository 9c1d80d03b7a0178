// A JPEG decoder that hands its image row by row: the file is read from a
// stream in blocks and never held whole, and only the library's own working
// memory and one row are kept (a progressive file needs the library's
// coefficient buffer of the whole image, bounded by its memory limit). The
// library can shrink while decoding, by 1/2, 1/4 or 1/8.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/jpeg/jpeg_warnings.h"
#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

class JpegColumnBands;
class JpegDecoder;
struct JpegMarkerCapture;
enum class JpegSampleKind;

struct JpegScaledSize {
  uint32_t width = 0;
  uint32_t height = 0;
};

// Rows are 8-bit grey (one channel) for grey files and red, green, blue for
// all others; CMYK and YCCK files are converted as the whole-image reader
// converts them unless their ink is asked for (HandInkRows). Failures are
// those of the whole-image reader: "Wrong image
// format" for a stream that does not start with the start-of-image marker,
// "JPEG error" for anything the library rejects, and "Image too large (W x
// H)" as CheckJpegRowsSize says for a file of one scan (which holds only
// rows here, not the image) and as CheckJpegImageSize says for others. A
// file cut short decodes to its end as the library fills in missing data.
// The source's info holds the file's EXIF orientation, its ICC profile and
// its metadata, all taken from the markers as the library reads the header
// (jpeg_markers.h), and the library's warnings about damaged data
// (jpeg_warnings.h), each kind once, as the rows meet them. The library is
// set up as for the whole-image reader (jpeg_decoder.h): accurate, without
// block smoothing.
class JpegRowDecoder : public ImageSource {
public:
  // Reads the header from the stream's position. The stream must outlive
  // the decoder.
  explicit JpegRowDecoder(Stream& stream);
  ~JpegRowDecoder() override;
  JpegRowDecoder(const JpegRowDecoder&) = delete;
  JpegRowDecoder& operator=(const JpegRowDecoder&) = delete;

  // The denominators the library decodes to.
  static constexpr unsigned kScaleDenominators[] = {1, 2, 4, 8};
  static bool IsScaleDenominator(unsigned denominator);
  // The size the decoder gives a width x height file at 1 / denominator:
  // each side divided and rounded up. Raises std::invalid_argument for a
  // denominator that is not one of the four.
  static JpegScaledSize ScaledSize(uint32_t width, uint32_t height, unsigned denominator);

  // The file's own size, as its header declares it.
  uint32_t FileWidth() const;
  uint32_t FileHeight() const;
  // The EXIF orientation of the file (1 to 8) from its first APP1 marker
  // that holds EXIF data; 1 without a readable one.
  int Orientation() const { return Info().orientation; }
  // Whether the library absorbs the whole file into its coefficients before
  // the first row (a progressive file, or one of several scans).
  bool HasMultipleScans() const { return multipleScans_; }

  // Decodes at 1 / denominator (1 at first). Only before the first row;
  // raises std::invalid_argument for another denominator and
  // std::logic_error once rows have been read.
  void SetScaleDenominator(unsigned denominator);

  uint32_t StoredWidth() const override { return FileWidth(); }
  uint32_t StoredHeight() const override { return FileHeight(); }
  // Decodes at the smallest of 1/8, 1/4 and 1/2 that still gives at least
  // minWidth x minHeight, or at full size.
  void ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) override;

  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override;
  bool AbsorbsWhole() const override { return HasMultipleScans(); }
  // A file of one scan, not of ink, and wide enough is decoded in bands of
  // columns, one a thread, where the stream has views for them
  // (jpeg_column_bands.h).
  void UseThreads(unsigned helpers) override;
  uint64_t BytesPerThread() const override;
  // CMYK and YCCK files hand their ink, made plain where Adobe's marker
  // says it is stored inverted.
  bool HandInkRows() override;

private:
  void ReadHeader();
  void ComputeOutputSize();
  void Start();
  bool DecodesInBands() const;
  bool StartBands();
  void TakeMarkers();
  void NoteWarnings(JpegWarnings warnings);

  // The capture is the library's client data: it outlives the decoder.
  std::unique_ptr<JpegMarkerCapture> markers_;
  std::unique_ptr<JpegDecoder> decoder_;
  Stream& stream_;
  int64_t start_ = 0;  // of the file in the stream
  unsigned helpers_ = 0;
  std::unique_ptr<JpegColumnBands> bands_;
  unsigned denominator_ = 1;
  JpegSampleKind kind_{};
  int64_t fileBytes_ = 0;  // from the stream's position on
  bool multipleScans_ = false;
  RowLayout layout_;
  bool started_ = false;
  bool inkRows_ = false;
  bool invertedInk_ = false;
  uint32_t rowsRead_ = 0;
  std::vector<uint8_t> cmykRow_;
  unsigned warningsNoted_ = 0;
};

}  // namespace talvik
