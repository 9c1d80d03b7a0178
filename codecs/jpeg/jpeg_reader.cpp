#include "codecs/jpeg/jpeg_reader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_decoder_limits.h"
#include "codecs/jpeg/jpeg_row_store.h"

namespace talvik {

namespace {

// The stream to decode: a memory stream itself, any other stream's rest
// copied into copy.
MemoryStream& WholeFileInMemory(Stream& stream, std::unique_ptr<MemoryStream>& copy) {
  if (auto* memory = dynamic_cast<MemoryStream*>(&stream)) return *memory;
  copy = std::make_unique<MemoryStream>();
  CopyRestOfStream(stream, *copy, kJpegStreamCopyStartSize);
  return *copy;
}

// The scale at which the image still covers both minimums, when both are set
// and the file exceeds them; otherwise current.
JpegScale ScaleForMinimums(JpegScale current, JDIMENSION width, JDIMENSION height, int32_t minimumWidth,
                           int32_t minimumHeight) {
  if (minimumWidth <= 0 || minimumHeight <= 0) return current;
  if (width <= static_cast<JDIMENSION>(minimumWidth) && height <= static_cast<JDIMENSION>(minimumHeight))
    return current;
  const double ratio = std::min(static_cast<double>(width) / minimumWidth, static_cast<double>(height) / minimumHeight);
  if (ratio >= 8) return JpegScale::Eighth;
  if (ratio >= 4) return JpegScale::Quarter;
  if (ratio >= 2) return JpegScale::Half;
  return JpegScale::Full;
}

// Reads rows from the top until the output is complete; every pass
// overwrites the one before. False when the library delivered no row.
bool ReadPassOfRows(JpegDecoder& session, JSAMPLE* row, JpegRowStore& store) {
  jpeg_decompress_struct& info = session.Info();
  JSAMPROW rows[1] = {row};
  for (int y = 0; info.output_scanline < info.output_height; ++y) {
    rows[0] = store.RowDestination(y, row);
    JDIMENSION read = 0;
    session.Guard([&] { read = jpeg_read_scanlines(&info, rows, 1); });
    if (read == 0) return false;
    store.StoreRow(y, rows[0]);
  }
  return true;
}

// Absorbs all input the source offers, holding the scan limit after each step
// (the library calls no progress monitor here).
int AbsorbInput(JpegDecoder& session) {
  jpeg_decompress_struct& info = session.Info();
  int status = JPEG_SUSPENDED;
  session.Guard([&] {
    do {
      status = jpeg_consume_input(&info);
      CheckJpegScanLimit(reinterpret_cast<j_common_ptr>(&info));
    } while (status != JPEG_SUSPENDED && status != JPEG_REACHED_EOI);
  });
  return status;
}

// A multi-scan file in buffered-image mode: absorb the input, show the
// latest complete scan, repeat until the shown scan is the last. The source
// never suspends, so the first pass already shows the final scan.
void DecodeBufferedImage(JpegDecoder& session, JSAMPLE* row, JpegRowStore& store) {
  jpeg_decompress_struct& info = session.Info();
  bool passOpen = false;
  for (;;) {
    const int status = AbsorbInput(session);
    if (!passOpen) {
      int scan = info.input_scan_number;
      // A scan still arriving is incomplete; show the one before it.
      if (info.output_scan_number == 0 && scan > 1 && status != JPEG_REACHED_EOI) --scan;
      boolean started = FALSE;
      session.Guard([&] { started = jpeg_start_output(&info, scan); });
      if (!started) return;
      passOpen = true;
    }
    if (!ReadPassOfRows(session, row, store)) return;
    boolean finished = FALSE;
    boolean complete = FALSE;
    session.Guard([&] {
      finished = jpeg_finish_output(&info);
      if (finished) complete = jpeg_input_complete(&info);
    });
    if (!finished) return;
    passOpen = false;
    if (complete && info.input_scan_number == info.output_scan_number) return;
  }
}

}  // namespace

JpegReader::JpegReader() = default;
JpegReader::~JpegReader() = default;

bool JpegReader::InternalCheck(Stream& stream) { return AtJpegStartOfImage(stream); }

void JpegReader::InternalOpen(Stream& stream) {
  warnings_ = 0;
  decoder_.reset();
  copy_.reset();
  MemoryStream& memory = WholeFileInMemory(stream, copy_);
  if (memory.Size() == 0) return;
  memory.SetPosition(0);
  decoder_ = std::make_unique<JpegDecoder>(memory);
  const jpeg_decompress_struct& info = decoder_->Info();
  isGrayscale_ = info.jpeg_color_space == JCS_GRAYSCALE;
  isProgressive_ = decoder_->MultipleScans();
}

Point JpegReader::OpenedSize() const {
  if (decoder_ == nullptr) return ImageReader::OpenedSize();
  return Point{static_cast<int32_t>(decoder_->Info().image_width), static_cast<int32_t>(decoder_->Info().image_height)};
}

void JpegReader::InternalRead(Stream&, AbstractImage& image) {
  if (decoder_ == nullptr) return;
  // The library object and the copy go with the read, however it ends.
  const std::unique_ptr<MemoryStream> copy = std::move(copy_);
  const std::unique_ptr<JpegDecoder> decoder = std::move(decoder_);
  JpegDecoder& session = *decoder;
  jpeg_decompress_struct& info = session.Info();
  const JpegSampleKind kind = session.Kind();

  scaleDown_ = ScaleForMinimums(scaleDown_, info.image_width, info.image_height, minimumWidth_, minimumHeight_);
  session.SetOutput(JpegOutput{.scaleDenominator = 1u << static_cast<unsigned>(scaleDown_),
                               .blockSmoothing = blockSmoothing_,
                               .speed = speedMode_,
                               .bufferedImage = true});
  CheckJpegImageSize(info.output_width, info.output_height);

  bool continueFlag = true;
  ReportProgress(ProgressPhase::phaseStarting, 0, false, Rect{}, std::string(), continueFlag);
  if (!continueFlag) return;

  const J_COLOR_SPACE directSpace = DirectOutputSpace(image, kind);
  if (directSpace != JCS_UNKNOWN) info.out_color_space = directSpace;
  session.Guard([&] { jpeg_start_decompress(&info); });
  image.SetSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  {
    std::vector<JSAMPLE> row(static_cast<size_t>(info.output_width) * static_cast<size_t>(info.output_components));
    JpegRowStore store(image, kind, directSpace != JCS_UNKNOWN);
    if (isProgressive_)
      DecodeBufferedImage(session, row.data(), store);
    else
      ReadPassOfRows(session, row.data(), store);
  }
  session.Guard([&] { jpeg_finish_decompress(&info); });
  warnings_ = session.Warnings();
  ReportProgress(ProgressPhase::phaseEnding, 100, false, Rect{}, std::string(), continueFlag);
}

Point JpegReader::PeekImageSize(Stream& stream) {
  if (stream.Remaining() <= 0) return ImageReader::PeekImageSize(stream);
  const JpegDecoder header(stream);
  return Point{static_cast<int32_t>(header.Info().image_width), static_cast<int32_t>(header.Info().image_height)};
}

}  // namespace talvik
