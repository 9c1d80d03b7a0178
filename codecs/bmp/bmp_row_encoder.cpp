/*
 * Encodes rows that arrive top line first. Start picks one of two roads, and whole_ remembers
 * which: grey rows collect there until Finish writes the file, while for RGB and RGBA rows
 * StartLines writes the headers and sets the full file size, so that WriteRow can put each row in
 * its final place. Start has to come before the rows, and Finish after the last.
 */
#include "codecs/bmp/bmp_row_encoder.h"

#include <stdexcept>

#include "codecs/bmp/bmp_file_header.h"
#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/bmp_row_packer.h"
#include "codecs/bmp/bmp_writer.h"
#include "codecs/bmp/row_size_limit.h"
#include "codecs/picture_codec.h"
#include "imaging/bitmap_layouts.h"
#include "imaging/exception.h"

namespace talvik {

using namespace bmp;

namespace {

constexpr uint8_t kRgbDepth = 24;
constexpr uint8_t kRgbaDepth = 32;
// Sample order in the rows.
constexpr int8_t kRedSample = 0, kGreenSample = 1, kBlueSample = 2, kAlphaSample = 3;

DirectPixelLayout SampleOffsets(uint32_t channels) {
  DirectPixelLayout layout;
  layout.bytesPerPixel = static_cast<uint8_t>(channels);
  layout.red = kRedSample;
  layout.green = kGreenSample;
  layout.blue = kBlueSample;
  layout.alpha = channels == kRgbaChannels ? kAlphaSample : -1;
  return layout;
}

}  // namespace

void BmpRowEncoder::Start(const EncoderInput& input, Stream& out) {
  if (!IsEncoderLayout(input.layout)) throw ImageException("BMP rows must be 8-bit grey, RGB or RGBA");
  out_ = &out;
  layout_ = input.layout;
  rowsWritten_ = 0;
  // Clears what an earlier picture left, so one encoder can serve several; the stream is emptied
  // because WriteRow's positions count from 0.
  whole_.reset();
  out.SetPosition(0);
  out.SetSize(0);
  if (layout_.channels == kGreyChannels)
    whole_ = std::make_unique<CollectedRows>(QueryDescription(qfGray | qfMask, 0, 0), layout_);
  else
    StartLines(layout_);
}

void BmpRowEncoder::StartLines(const RowLayout& layout) {
  colorDepth_ = layout.channels == kRgbaChannels ? kRgbaDepth : kRgbDepth;
  rowPixels_ = SampleOffsets(layout.channels);
  CheckRowSize(layout.width, layout.height);
  const uint64_t lineSize = BmpLineSize(colorDepth_, layout.width);
  const uint64_t imageSize = lineSize * layout.height;
  dataOffset_ = static_cast<uint32_t>(kFileHeaderSize + kInfoHeaderSize);
  // Has to pass before imageSize is narrowed to 32 bits and the headers are written. A 3 x 2 RGB
  // picture has lines of 9 bytes padded to 12, so 54 + 24 = 78 bytes in all.
  CheckBmpFileSize(layout.width, layout.height, dataOffset_, imageSize);

  BmpFileFields fields;
  fields.width = layout.width;
  fields.height = layout.height;
  fields.bitCount = colorDepth_;
  fields.compression = kCompressionRgb;
  fields.imageSize = static_cast<uint32_t>(imageSize);
  fields.dataOffset = dataOffset_;
  fields.pixelsPerMeterX = BmpWriter::kDefaultPixelsPerMeter;
  fields.pixelsPerMeterY = BmpWriter::kDefaultPixelsPerMeter;
  WriteBmpHeaders(*out_, fields);
  // Every line lands at its own place; lines never written stay zero.
  out_->SetSize(static_cast<int64_t>(dataOffset_ + imageSize));
  line_.assign(static_cast<size_t>(lineSize), 0);
}

void BmpRowEncoder::WriteRow(const uint8_t* row) {
  if (whole_) {
    whole_->WriteRow(row);
    return;
  }
  if (rowsWritten_ >= layout_.height) throw std::logic_error("BMP row written past the last row");
  PackDirectRow(row, rowPixels_, layout_.width, colorDepth_, line_.data());
  const uint64_t line = uint64_t{layout_.height} - 1 - rowsWritten_++;
  out_->SetPosition(static_cast<int64_t>(dataOffset_ + line * line_.size()));
  out_->WriteBuffer(line_.data(), line_.size());
}

void BmpRowEncoder::Finish() {
  if (whole_) {
    RasterBmpWriter writer;
    WriteAfterInitialize(writer, *out_, whole_->Raster());
    whole_.reset();
    return;
  }
  // The last row written is the file's first line, so the stream is moved from there to the end.
  out_->SetPosition(out_->Size());
}

}  // namespace talvik
