#include "tools/fuzz/stream_contract.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "imaging/exception.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

void ReadEveryRow(RowSource& source) {
  std::vector<uint8_t> row(source.Layout().RowBytes());
  for (uint32_t y = 0; y < source.Layout().height; ++y) source.ReadRow(row.data());
}

uint64_t SideAtScale(uint32_t side, unsigned scale) { return (uint64_t{side} + scale - 1) / scale; }

void ReadRowByRow(const FormatDescription& format, MemoryStream& stream, unsigned scale) {
  const std::unique_ptr<ImageSource> source = format.openSource(stream);
  source->ShrinkWhileDecoding(SideAtScale(source->StoredWidth(), scale), SideAtScale(source->StoredHeight(), scale));
  ReadEveryRow(*source);
}

}  // namespace

LoadOutcome StreamRows(const FormatDescription& format, const uint8_t* data, size_t size, unsigned scale) {
  MemoryStream stream;
  stream.Assign(data, size);
  try {
    ReadRowByRow(format, stream, scale);
  } catch (const std::exception& failure) {
    return {IsReaderRefusal(failure) ? LoadResult::Refused : LoadResult::Fault, failure.what()};
  } catch (...) {
    return {LoadResult::Fault, "an exception of no known class"};
  }
  return {};
}

namespace {

void AbortOnFault(const LoadOutcome& outcome) {
  if (outcome.result != LoadResult::Fault) return;
  std::fprintf(stderr, "streaming failed with an exception readers must not raise: %s\n", outcome.message.c_str());
  std::abort();
}

}  // namespace

void StreamOrAbort(const FormatDescription& format, const uint8_t* data, size_t size, unsigned scale) {
  AbortOnFault(StreamRows(format, data, size, scale));
}

}  // namespace talvik
