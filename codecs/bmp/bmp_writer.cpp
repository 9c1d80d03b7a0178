/*
 * Writes a whole image as a BMP file at the stream's current position. InternalWrite first settles
 * the compression, colour table and layout, then writes the headers, the table and the lines from
 * the bottom row up. The table comes before the layout because its length decides where the lines
 * start. RLE lines have no known size in advance, so their header is written twice. Progress
 * reports can clear continue_, which ends the work early.
 */
#include "codecs/bmp/bmp_writer.h"

#include <algorithm>

#include "codecs/bmp/bmp_file_header.h"
#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/bmp_row_packer.h"
#include "codecs/bmp/little_endian.h"
#include "codecs/bmp/rle_encoder.h"
#include "codecs/bmp/row_size_limit.h"
#include "codecs/bmp/scope_exit.h"
#include "imaging/exception.h"
#include "imaging/format_text.h"

namespace talvik {

using namespace bmp;

namespace {

// Larger than the accumulator gets in an image too short for a whole interval, so such images send
// no running reports.
constexpr uint32_t kNoProgressInterval = 0xFFFFFFFF;
constexpr uint32_t kProgressStep = 4;
constexpr uint8_t kMaxPercent = 100;
constexpr uint8_t kRle4Depth = 4;
constexpr uint8_t kRle8Depth = 8;
constexpr uint8_t kBitfieldDepth = 16;
constexpr uint8_t kRgb555Depth = 15;

bool ValidColorDepth(uint8_t depth) {
  return depth == 1 || depth == 4 || depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

[[noreturn]] void RaisePaletteUnusable() { throw ImageException("Image palette is too big or absent"); }

// A colour table entry: blue, green, red (high bytes), 0.
uint32_t ColorTableEntry(const Rgba16& c) {
  // Full red gives 0x00FF0000, which is stored little-endian as the bytes 00 00 FF 00.
  return uint32_t{static_cast<uint8_t>(c.blue >> 8)} | (uint32_t{static_cast<uint8_t>(c.green >> 8)} << 8) |
         (uint32_t{static_cast<uint8_t>(c.red >> 8)} << 16);
}

// A memory stream grows in steps and copies what it holds at each one; the
// size of an uncompressed file is known before its first byte is written.
void ReserveFileSize(Stream& stream, uint64_t fileSize) {
  // Counted from the current position, since the file need not start at the beginning of the
  // stream.
  stream.Reserve(static_cast<size_t>(static_cast<uint64_t>(stream.Position()) + fileSize));
}

}  // namespace

BmpWriter::BmpWriter() = default;

void BmpWriter::SetColorDepth(uint8_t depth) {
  if (!ValidColorDepth(depth)) throw ImageException("Invalid color depth");
  colorDepth_ = depth;
}

// Depth 15 is stored as 16 bits a pixel without masks, which BMP reads as 5-5-5; depth 16 is told
// apart by its 5-6-5 masks.
uint16_t BmpWriter::FileBitCount() const { return colorDepth_ == kRgb555Depth ? kBitfieldDepth : colorDepth_; }

void BmpWriter::InternalWrite(Stream& stream, AbstractImage& image) {
  continue_ = true;
  ReportProgress(ProgressPhase::phaseStarting, 0, false, Rect{}, "", continue_);
  if (!continue_) return;
  // Leaves 4 and 8 as the only depths with RLE, which the choice of compression code below relies
  // on.
  if (CompressRLE && colorDepth_ != kRle4Depth && colorDepth_ != kRle8Depth)
    throw ImageException(FormatText("Can't use RLE compression with %d bits per pixel", FileBitCount()));

  CheckRowSize(image.Width(), image.Height());
  // Frees the working buffers on each way out from here on, be it the normal end, a cancelled
  // write or an exception.
  ScopeExit release([this] { ReleaseBuffers(); });
  compression_ = !CompressRLE ? kCompressionRgb : colorDepth_ == kRle4Depth ? kCompressionRle4 : kCompressionRle8;
  colorsUsed_ = 0;
  colorTable_.clear();
  if (UsesColorTable()) PrepareColorTable(image);
  if (colorDepth_ == kBitfieldDepth) {
    compression_ = kCompressionBitfields;
    // The masks travel as table entries and move the lines to 54 + 12 = 66, but colorsUsed_ stays
    // 0 because they are not colours.
    colorTable_ = {kRed565Mask, kGreen565Mask, kBlue565Mask};
  }
  PrepareLayout(image);

  // For RLE, imageSize_ is still the uncompressed size here, so this is only an estimate.
  ReserveFileSize(stream, uint64_t{DataOffset()} + imageSize_);
  SaveHeader(stream, image);
  WriteColorTable(stream);
  // A cancelled write leaves the stream with the lines written so far and sends no ending report.
  if (!WriteLines(stream, image)) return;
  if (CompressRLE) RewriteHeaderAfterRle(stream, image);
  ReportProgress(ProgressPhase::phaseEnding, 100, false, Rect{}, "", continue_);
}

void BmpWriter::PrepareColorTable(AbstractImage& image) {
  // 2, 16 or 256 entries for depths 1, 4 and 8. A shorter palette is written at its own length,
  // not filled up.
  const int maxColors = 1 << colorDepth_;
  if (image.PaletteMode()) {
    const Palette& palette = *image.GetPalette();
    if (palette.Count() > maxColors) RaisePaletteUnusable();
    for (int i = 0; i < palette.Count(); ++i) colorTable_.push_back(ColorTableEntry(palette.GetColor(i)));
  } else {
    // Stores are never in palette mode: the table is made from the image's
    // own colours, as long as they fit the depth.
    if (!builtColors_.Build(image, maxColors)) RaisePaletteUnusable();
    // The entries keep the order of builtColors_, which FetchIndexes asks again for each pixel's
    // index.
    for (const Rgba16& color : builtColors_.Colors()) colorTable_.push_back(ColorTableEntry(color));
  }
  colorsUsed_ = static_cast<uint32_t>(colorTable_.size());
}

void BmpWriter::PrepareLayout(AbstractImage& image) {
  const auto width = static_cast<uint32_t>(image.Width());
  const auto height = static_cast<uint32_t>(image.Height());
  const uint64_t lineSize = BmpLineSize(colorDepth_, width);
  const uint64_t imageSize = lineSize * height;
  // Done before imageSize is narrowed to 32 bits. It applies to RLE as well, so an image whose
  // uncompressed file would be too large is turned down even if it would compress well.
  CheckBmpFileSize(width, height, DataOffset(), imageSize);
  lineSize_ = static_cast<size_t>(lineSize);
  imageSize_ = static_cast<uint32_t>(imageSize);
  line_.assign(lineSize_, 0);
  rowColors_.assign(width, ColorTransparent);
  // WriteLine takes the width of an RLE line from the size of this buffer, so it must hold exactly
  // one entry a pixel.
  rowIndexes_.assign(UsesColorTable() ? width : 0, 0);
}

void BmpWriter::ReleaseBuffers() {
  colorTable_.clear();
  line_ = {};
  rowColors_ = {};
  rowIndexes_ = {};
  rleCodes_ = {};
}

// Follows the current length of colorTable_, so the table must stay unchanged from PrepareLayout
// until the last header is written. A full 8-bit table gives 54 + 1024 = 1078.
uint32_t BmpWriter::DataOffset() const {
  return static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize + kColorTableEntrySize * colorTable_.size());
}

bool BmpWriter::SaveHeader(Stream& stream, AbstractImage& image) {
  BmpFileFields fields;
  fields.width = static_cast<uint32_t>(image.Width());
  fields.height = static_cast<uint32_t>(image.Height());
  fields.bitCount = FileBitCount();
  fields.compression = compression_;
  fields.imageSize = imageSize_;
  fields.dataOffset = DataOffset();
  fields.pixelsPerMeterX = PixelsPerMeterX;
  fields.pixelsPerMeterY = PixelsPerMeterY;
  fields.colorsUsed = colorsUsed_;
  // Noted here for RewriteHeaderAfterRle, which returns to this position before calling again and
  // so finds the same value.
  fileStart_ = stream.Position();
  WriteBmpHeaders(stream, fields);
  return true;
}

void BmpWriter::WriteColorTable(Stream& stream) {
  std::vector<uint8_t> bytes(kColorTableEntrySize * colorTable_.size());
  for (size_t i = 0; i < colorTable_.size(); ++i) WriteLE32(bytes.data() + kColorTableEntrySize * i, colorTable_[i]);
  stream.WriteBuffer(bytes.data(), bytes.size());
}

bool BmpWriter::WriteLines(Stream& stream, AbstractImage& image) {
  const int height = image.Height();
  LineProgress progress;
  // The accumulator gains 4 a line and a percent is due at each interval: 1000 lines give an
  // interval of 40, so one percent every 10 lines. Below 25 lines the division gives 0.
  const uint32_t interval = static_cast<uint32_t>(uint64_t{static_cast<uint32_t>(height)} * kProgressStep / 100);
  progress.interval = interval != 0 ? interval : kNoProgressInterval;
  for (int y = height - 1; y >= 0; --y) {
    FillLine(image, y);
    // Row 0 is the top of the picture and is stored last, so it is the one that closes the RLE
    // data.
    WriteLine(stream, y == 0);
    if (!StepProgress(progress)) return false;
  }
  return true;
}

void BmpWriter::FillLine(AbstractImage& image, int y) {
  const auto width = static_cast<uint32_t>(image.Width());
  // PackIndexRow ORs bits into the line at 1 and 4 bits, so the previous row must be wiped; this
  // also keeps the padding zero.
  std::fill(line_.begin(), line_.end(), 0);
  if (UsesColorTable()) {
    FetchIndexes(image, y);
    PackIndexRow(rowIndexes_.data(), width, colorDepth_, line_.data());
  } else if (const DirectPixelLayout* direct = DirectRowLayout(image)) {
    PackDirectRow(image.ScanLine(y), *direct, width, colorDepth_, line_.data());
  } else {
    image.GetRow(y, rowColors_.data());
    PackColorRow(rowColors_.data(), width, colorDepth_, line_.data());
  }
}

// Returns null when the depth or the image rules out copying bytes directly; FillLine then goes
// through GetRow and 16-bit colours, which yields the same bytes.
const DirectPixelLayout* BmpWriter::DirectRowLayout(AbstractImage& image) const {
  if (!PacksDirectRows(colorDepth_)) return nullptr;
  return image.DirectLayout();
}

void BmpWriter::FetchIndexes(AbstractImage& image, int y) {
  const int width = image.Width();
  if (image.PaletteMode()) {
    // An index past the written table (a colour the palette gained while
    // being read, or -1) would point at nothing in the file.
    for (int x = 0; x < width; ++x) {
      const int index = image.GetIndex(x, y);
      if (index < 0 || static_cast<uint32_t>(index) >= colorsUsed_) RaisePaletteUnusable();
      rowIndexes_[x] = static_cast<uint8_t>(index);
    }
    return;
  }
  image.GetRow(y, rowColors_.data());
  for (int x = 0; x < width; ++x) {
    // The table was built in an earlier pass over the image, so a colour that can't be found now
    // has no entry in the file and stops the write.
    const int index = builtColors_.IndexOf(rowColors_[x]);
    if (index < 0) RaisePaletteUnusable();
    rowIndexes_[x] = static_cast<uint8_t>(index);
  }
}

void BmpWriter::WriteLine(Stream& stream, bool lastLine) {
  if (!CompressRLE) {
    stream.WriteBuffer(line_.data(), lineSize_);
    return;
  }
  // RLE works from the indexes that FillLine left in rowIndexes_, one byte a pixel, and not from
  // the packed line_.
  rleCodes_.clear();
  const auto width = static_cast<uint32_t>(rowIndexes_.size());
  if (colorDepth_ == kRle8Depth)
    AppendRle8Line(rowIndexes_.data(), width, rleCodes_);
  else
    AppendRle4Line(rowIndexes_.data(), width, rleCodes_);
  AppendRleLineEnd(lastLine, rleCodes_);
  stream.WriteBuffer(rleCodes_.data(), rleCodes_.size());
}

bool BmpWriter::StepProgress(LineProgress& progress) {
  progress.accumulator += kProgressStep;
  // Between reports the answer is true, so a cancellation takes effect only at a line that sends
  // one.
  if (progress.accumulator < progress.interval) return true;
  // Short images step by more than one percent a line; the total is kept
  // within 100.
  const uint32_t percent = progress.percent + progress.accumulator / progress.interval;
  progress.percent = static_cast<uint8_t>(std::min<uint32_t>(percent, kMaxPercent));
  // Keeps the remainder, so intervals that 4 doesn't divide don't lose progress over many lines.
  progress.accumulator %= progress.interval;
  ReportProgress(ProgressPhase::phaseRunning, progress.percent, false, Rect{}, "", continue_);
  return continue_;
}

void BmpWriter::RewriteHeaderAfterRle(Stream& stream, AbstractImage& image) {
  const int64_t end = stream.Position();
  // What lies between the table and the end is the RLE data: a file from 0 to 5078 with a full
  // 8-bit table holds 5078 - 1078 = 4000 bytes.
  const int64_t imageSize = end - fileStart_ - DataOffset();
  CheckBmpFileSize(static_cast<uint32_t>(image.Width()), static_cast<uint32_t>(image.Height()), DataOffset(),
                   static_cast<uint64_t>(imageSize));
  imageSize_ = static_cast<uint32_t>(imageSize);
  // Must come before SaveHeader, which writes at the current position and records it as the file's
  // start.
  stream.SetPosition(fileStart_);
  SaveHeader(stream, image);
  // Puts the stream back behind the last line, where an uncompressed write would also leave it.
  stream.SetPosition(end);
}

}  // namespace talvik
