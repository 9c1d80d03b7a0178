/*
 * Reads an opened bitmap into a RasterImage. Opening fills the header, palette and info bytes that
 * a later read relies on. The read checks the declared size, settles the depth and the mask, then
 * walks the stored lines, cutting each into pieces. A piece is either copied as stored B, G, R
 * bytes or decoded to colours first, and the mask is marked after the piece is stored.
 */
#include "codecs/bmp/dib_reader.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "codecs/bmp/dib_destination_depth.h"
#include "codecs/bmp/dib_direct_line.h"
#include "codecs/bmp/dib_header_reader.h"
#include "codecs/bmp/dib_line_source.h"
#include "codecs/bmp/dib_piece_decoder.h"
#include "codecs/bmp/scope_exit.h"
#include "imaging/exception.h"
#include "imaging/size_limits.h"

namespace talvik {

DibReader::DibReader() : progress_(*this) {}

DibReader::~DibReader() = default;

void DibReader::InternalRead(Stream& stream, AbstractImage& image) {
  progress_.Start();
  destination_ = dynamic_cast<RasterImage*>(&image);
  if (destination_ == nullptr) throw EInvalidCast();
  // The mask refers to the store, so both are dropped together, also when the read throws.
  ScopeExit forgetDestination([this] {
    destination_ = nullptr;
    mask_.reset();
  });
  alphaRule_.Begin();

  // A negative stream size counts as 0; cast directly it would become a huge byte count that any
  // picture fits. The check precedes the first change to the destination.
  CheckDibImageSize(header_, static_cast<uint64_t>(std::max<int64_t>(stream.Size(), 0)));
  if (header_.HasAlphaMask()) AddAlphaChannel(*destination_);
  const uint32_t depth = DestinationDepth(header_, palette_.data());
  if (descriptionFromFile_) destination_->SetDescription(ReaderDescriptionForDepth(header_.Width, header_.Height, depth));

  mask_.emplace(*destination_, maskMode_, header_.HasPalette());
  if (maskMode_ == ReaderMaskMode::mmColor) mask_->SetKey(MaskColor, maskIndex_);
  ReadBody();

  if (descriptionFromFile_ && alphaRule_.Apply(*destination_, depth)) mask_->MarkAgain();
  progress_.End();
}

void DibReader::InternalOpen(Stream&) { ReadHeader(); }

// A stored width of -1 shows as 0xFFFFFFFF and gives 0 x 0 here; the error is raised only when the
// pixels are read.
Point DibReader::OpenedSize() const {
  if (header_.Width > INT32_MAX) return Point{0, 0};
  return Point{static_cast<int32_t>(header_.Width), static_cast<int32_t>(header_.Height)};
}

void DibReader::ReadHeader() {
  DibHeaderReader reader(CurrentStream());
  reader.Read();
  header_ = reader.Header();
  palette_ = std::move(reader.Palette());
  infoBytes_ = reader.InfoHeaderBytes();
  infoStart_ = reader.InfoHeaderStart();
}

void DibReader::ReadBody() {
  destination_->SetSize(static_cast<int>(header_.Width), static_cast<int>(header_.Height));
  if (header_.Width == 0 || header_.Height == 0) return;
  BeginBody();
  // Runs on a stop or an exception too: destroying the line source returns the bytes read ahead of
  // RLE codes to the stream.
  ScopeExit endBody([this] { EndBody(); });
  if (!progress_.Continue()) return;

  maskKeyDue_ = maskMode_ == ReaderMaskMode::mmAuto;
  const int height = static_cast<int>(header_.Height);
  // row counts down whatever the line order. With height 3 it runs 2, 1, 0: a bottom-up file
  // stores to y 2, 1, 0, a top-down one to 0, 1, 2.
  for (int row = height - 1; row >= 0; --row) {
    if (row < height - 1 && !progress_.Continue()) return;
    ReadLine(row);
    StoreLine(header_.BottomUp ? row : height - 1 - row);
    progress_.LineDone(row, destination_->Width(), destination_->Height());
  }
}

void DibReader::BeginBody() {
  const uint32_t piecePixels = std::min(kRowPiecePixels, header_.Width);
  lines_ = std::make_unique<DibLineSource>(CurrentStream(), header_, piecePixels);
  fastPath_ = DibBgrFastPath::For(header_, *destination_);
  if (!fastPath_) pieces_ = std::make_unique<DibPieceDecoder>(header_, palette_.data(), piecePixels);
}

void DibReader::EndBody() {
  lines_.reset();
  pieces_.reset();
  fastPath_.reset();
}

void DibReader::ReadLine(int) { lines_->BeginLine(); }

void DibReader::StoreLine(int y) {
  for (uint32_t x = 0; x < header_.Width; x += kRowPiecePixels) {
    const uint32_t count = std::min(kRowPiecePixels, header_.Width - x);
    const uint8_t* bytes = lines_->Piece(x, count);
    if (fastPath_)
      StoreBgrPiece(y, x, count, bytes);
    else
      StoreDecodedPiece(y, x, count, bytes);
  }
  // Skips the line's padding, so that the next line starts at its own first byte.
  lines_->EndLine();
}

void DibReader::StoreDecodedPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes) {
  pieces_->Decode(bytes, count);
  const Rgba16* colors = pieces_->Colors();
  const uint8_t* indexes = pieces_->Indexes();
  // The key must be set before MarkPiece, or the first pixel itself would be missed.
  if (maskKeyDue_) TakeMaskKey(colors[0], indexes != nullptr ? indexes[0] : -1);
  destination_->SetRowPart(y, static_cast<int>(x), static_cast<int>(count), colors);
  alphaRule_.Observe(header_.BitCount, colors, count);
  mask_->MarkPiece(y, x, count, colors, indexes);
}

void DibReader::StoreBgrPiece(int y, uint32_t x, uint32_t count, const uint8_t* bytes) {
  if (maskKeyDue_) TakeMaskKey(BgrColorAt(bytes), -1);
  fastPath_->StorePiece(y, x, count, bytes);
  mask_->MarkBgrPiece(y, x, count, bytes);
}

void DibReader::TakeMaskKey(const Rgba16& color, int32_t index) {
  maskKeyDue_ = false;
  MaskColor = color;
  maskIndex_ = index;
  mask_->SetKey(color, index);
}

}  // namespace talvik
