// Reader of device-independent bitmaps (info header, masks, palette, pixel
// lines) into the raster store, with a 1-bit transparency mask.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/bmp/dib_header.h"
#include "codecs/bmp/dib_line_window.h"
#include "codecs/bmp/stream_byte_reader.h"
#include "imaging/image_handler.h"
#include "imaging/raster_image.h"
#include "imaging/raw_image_interfaces.h"

namespace talvik {

// How the mask is made: not at all, from the colour of the first pixel
// stored (bottom-left of a bottom-up file), or from MaskColor.
enum class ReaderMaskMode { mmNone, mmAuto, mmColor };
using enum ReaderMaskMode;

class DibReader : public ImageReader, public IRawImageReader {
public:
  DibReader();

  ReaderMaskMode MaskMode() const { return maskMode_; }
  void SetMaskMode(ReaderMaskMode mode) { maskMode_ = mode; }
  // The colour that marks masked pixels; mmAuto sets it from the first pixel.
  Rgba16 MaskColor = ColorTransparent;
  // The palette index mmAuto took for palette files; -1 for other files.
  int32_t MaskIndex() const { return maskIndex_; }

  bool DescriptionFromFile() const override { return descriptionFromFile_; }
  void SetDescriptionFromFile(bool value) override { descriptionFromFile_ = value; }

  // True while no 32-bit pixel read had a non-zero alpha.
  bool AlphaAllZero() const { return alphaAllZero_; }
  // The header of the last read.
  const DibHeaderInfo& HeaderInfo() const { return header_; }

protected:
  void InternalRead(Stream& stream, AbstractImage& image) override;
  bool InternalCheck(Stream&) override { return true; }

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
  void ReadChannelMasks(Stream& stream);
  void SetChannelGeometry(DibChannel channel);
  void ReadPalette(Stream& stream);
  void CheckImageSize() const;
  void TakeMaskFromFirstPixel();
  bool PixelMasked(uint32_t i) const;
  void ReportLineProgress(int row);
  void AllocateLineBuffers();
  void ReleaseLineBuffers();
  // The stored bytes of the current line's pixels x to x + count - 1.
  const uint8_t* PieceBytes(uint32_t x, uint32_t count);
  // Into rowColors_ (and rowIndexes_) from index 0.
  void DecodePiece(const uint8_t* bytes, uint32_t x, uint32_t count);
  void StorePiece(int y, uint32_t x, uint32_t count);
  // Plain 24-bit lines into a byte layout: bytes copied, mask from bytes.
  void StoreDirectPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes);
  void MarkMasked(uint32_t x, int y);

  ReaderMaskMode maskMode_ = mmNone;
  int32_t maskIndex_ = 0;
  bool descriptionFromFile_ = false;
  bool continue_ = true;
  bool alphaAllZero_ = true;
  RasterImage* destination_ = nullptr;
  DibHeaderInfo header_;
  std::vector<Rgba16> palette_;
  size_t lineSize_ = 0;
  // RLE files: one decoded line plus three bytes, so a four-byte load at the
  // last pixel stays inside. Other files read their lines through the window.
  std::vector<uint8_t> lineBuffer_;
  std::unique_ptr<StreamByteReader> rleSource_;
  std::unique_ptr<DibLineWindow> lineWindow_;
  // The colours (and palette indexes) of one piece of a line.
  std::vector<Rgba16> rowColors_;
  std::vector<uint8_t> rowIndexes_;
  // The automatic mask takes its key from the first pixel still to be decoded.
  bool maskKeyDue_ = false;
  // Set while a plain 24-bit file is read into a byte layout.
  const DirectPixelLayout* directBgr_ = nullptr;
  // A pixel the mask marked, kept so that the mask can be told apart from an
  // unused one after the alpha channel is dropped.
  bool anyMasked_ = false;
  int maskedX_ = 0;
  int maskedY_ = 0;
};

}  // namespace talvik
