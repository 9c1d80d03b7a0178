#include "codecs/bmp/dib_line_source.h"

#include <algorithm>

#include "codecs/bmp/rle_decoder.h"
#include "imaging/bits_per_byte.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint8_t kRle8BitCount = 8;

// The reader stores lines kRowPiecePixels at a time, so that the colours and
// bytes of a piece stay small however wide the line: a piece of a 1- or
// 4-bit line must start on a byte.
static_assert(kRowPiecePixels % kBitsPerByte == 0, "pieces of a line start on a byte");

// Bytes that hold the first pixels of a line (rounded up to whole bytes).
size_t BytesOfPixels(uint8_t bitCount, uint64_t pixels) {
  return static_cast<size_t>((pixels * bitCount + kBitsPerByte - 1) / kBitsPerByte);
}

}  // namespace

DibLineSource::DibLineSource(Stream& stream, const DibHeaderInfo& header, uint32_t piecePixels)
    : header_(header), lineSize_(static_cast<size_t>(DibLineSize(header.BitCount, header.Width))) {
  if (header.Encoding == DibEncoding::encRLE) {
    // Zeroed, so that what the first line's codes do not reach reads as zero.
    lineBuffer_.assign(lineSize_ + DibLineWindow::kSlack, 0);
    rleSource_ = std::make_unique<StreamByteReader>(stream);
  } else {
    lineWindow_ = std::make_unique<DibLineWindow>(stream, lineSize_, BytesOfPixels(header.BitCount, piecePixels));
  }
}

DibLineSource::~DibLineSource() {
  if (rleSource_) rleSource_->Release();
}

void DibLineSource::BeginLine() {
  if (lineWindow_)
    lineWindow_->BeginLine();
  else if (header_.BitCount == kRle8BitCount)
    DecodeRle8Line(*rleSource_, lineBuffer_.data(), lineSize_);
  else
    DecodeRle4Line(*rleSource_, lineBuffer_.data(), lineSize_);
}

const uint8_t* DibLineSource::Piece(uint32_t x, uint32_t count) {
  const size_t first = BytesOfPixels(header_.BitCount, x);
  if (!lineWindow_) return lineBuffer_.data() + first;
  return lineWindow_->Piece(first, BytesOfPixels(header_.BitCount, uint64_t{x} + count));
}

void DibLineSource::EndLine() {
  if (lineWindow_) lineWindow_->EndLine();
}

}  // namespace talvik
