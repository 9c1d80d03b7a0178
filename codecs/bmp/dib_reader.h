// Reader of device-independent bitmaps (info header, masks, palette, pixel
// lines) into the raster store, with a 1-bit transparency mask. The reader
// drives the steps of a read; each step is a class of its own: the header,
// the bytes of the lines, their decoding, the fast path of plain 24-bit
// files, and after decoding the mask and the all-zero-alpha rule.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "codecs/bmp/dib_bgr_fast_path.h"
#include "codecs/bmp/dib_color_key_mask.h"
#include "codecs/bmp/dib_header.h"
#include "codecs/bmp/dib_read_progress.h"
#include "codecs/bmp/dib_zero_alpha_rule.h"
#include "imaging/image_handler.h"
#include "imaging/raster_image.h"
#include "imaging/raw_image_interfaces.h"

namespace talvik {

class DibLineSource;
class DibPieceDecoder;

class DibReader : public ImageReader, public IRawImageReader {
public:
  DibReader();
  ~DibReader() override;

  ReaderMaskMode MaskMode() const { return maskMode_; }
  void SetMaskMode(ReaderMaskMode mode) { maskMode_ = mode; }
  // The colour that marks masked pixels; mmAuto sets it from the first pixel.
  Rgba16 MaskColor = ColorTransparent;
  // The palette index mmAuto took for palette files; -1 for other files.
  int32_t MaskIndex() const { return maskIndex_; }

  bool DescriptionFromFile() const override { return descriptionFromFile_; }
  void SetDescriptionFromFile(bool value) override { descriptionFromFile_ = value; }

  // True while no 32-bit pixel read had a non-zero alpha.
  bool AlphaAllZero() const { return alphaRule_.AllZero(); }
  // The header of the last read.
  const DibHeaderInfo& HeaderInfo() const { return header_; }
  // After Open: the header's width and height; (0, 0) for a width that
  // does not fit 31 bits.
  Point OpenedSize() const override;
  // The info header's bytes of the last read, as far as a version 5 header
  // goes, and where it starts in the stream (DibHeaderReader).
  const std::vector<uint8_t>& InfoHeaderBytes() const { return infoBytes_; }
  int64_t InfoHeaderStart() const { return infoStart_; }

protected:
  void InternalRead(Stream& stream, AbstractImage& image) override;
  bool InternalCheck(Stream&) override { return true; }
  // Reads the header (ReadHeader), which the read then goes on from.
  void InternalOpen(Stream& stream) override;

  // Starts stored line row (counted from the last line stored): RLE codes
  // are decoded into the line buffer; plain lines are read as they are stored.
  virtual void ReadLine(int row);
  // Decodes the line piece by piece into image row y, with its mask bits.
  virtual void StoreLine(int y);
  // Info header, channel masks and palette, from the stream's position.
  virtual void ReadHeader();
  virtual void ReadBody();

  Stream& CurrentStream() const { return *GetStream(); }

private:
  // The line buffers and decoders live from here to the end of ReadBody.
  void BeginBody();
  void EndBody();
  void StoreDecodedPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes);
  void StoreBgrPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes);
  // The automatic mask takes its key from the first pixel decoded.
  void TakeMaskKey(const Rgba16& color, int32_t index);

  ReaderMaskMode maskMode_ = ReaderMaskMode::mmNone;
  int32_t maskIndex_ = 0;
  bool descriptionFromFile_ = false;
  DibReadProgress progress_;
  DibZeroAlphaRule alphaRule_;
  DibHeaderInfo header_;
  std::vector<uint8_t> infoBytes_;
  int64_t infoStart_ = 0;
  std::vector<Rgba16> palette_;
  // Set while a read runs.
  RasterImage* destination_ = nullptr;
  std::optional<DibColorKeyMask> mask_;
  bool maskKeyDue_ = false;
  // Set while the lines are read.
  std::unique_ptr<DibLineSource> lines_;
  std::unique_ptr<DibPieceDecoder> pieces_;
  std::optional<DibBgrFastPath> fastPath_;
};

}  // namespace talvik
