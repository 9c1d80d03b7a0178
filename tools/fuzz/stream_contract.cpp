#include "tools/fuzz/stream_contract.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "codecs/png/png_row_decoder.h"
#include "imaging/exception.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

void ReadEveryRow(RowSource& source) {
  std::vector<uint8_t> row(source.Layout().RowBytes());
  for (uint32_t y = 0; y < source.Layout().height; ++y) source.ReadRow(row.data());
}

void ReadRowByRow(FileType type, MemoryStream& stream, unsigned jpegScale) {
  if (type == FileType::Png) {
    PngRowDecoder decoder(stream);
    if (!decoder.Interlaced()) ReadEveryRow(decoder);
    return;
  }
#if TALVIK_WITH_JPEG
  JpegRowDecoder decoder(stream);
  decoder.SetScaleDenominator(jpegScale);
  ReadEveryRow(decoder);
#else
  (void)jpegScale;
  throw Exception("Unknown picture extension");  // as the build's pictures refuse JPEG files
#endif
}

}  // namespace

LoadOutcome StreamRows(FileType type, const uint8_t* data, size_t size, unsigned jpegScale) {
  MemoryStream stream;
  stream.Assign(data, size);
  try {
    ReadRowByRow(type, stream, jpegScale);
  } catch (const std::exception& failure) {
    return {IsReaderRefusal(failure) ? LoadResult::Refused : LoadResult::Fault, failure.what()};
  } catch (...) {
    return {LoadResult::Fault, "an exception of no known class"};
  }
  return {};
}

void StreamOrAbort(FileType type, const uint8_t* data, size_t size, unsigned jpegScale) {
  const LoadOutcome outcome = StreamRows(type, data, size, jpegScale);
  if (outcome.result != LoadResult::Fault) return;
  std::fprintf(stderr, "streaming failed with an exception readers must not raise: %s\n", outcome.message.c_str());
  std::abort();
}

}  // namespace talvik
