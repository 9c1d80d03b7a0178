/*
 * Drives a format's decoder over bytes held in memory, by rows or by animation frames, and sorts
 * how it ends. Exceptions are caught at the outer calls and split by IsReaderRefusal into
 * refusals, which pass, and faults, which abort the process so that the fuzzer records the input.
 */
#include "tools/fuzz/stream_contract.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "imaging/exception.h"
#include "imaging/memory_stream.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

void ReadEveryRow(RowSource& source) {
  std::vector<uint8_t> row(source.Layout().RowBytes());
  for (uint32_t y = 0; y < source.Layout().height; ++y) source.ReadRow(row.data());
}

// Rounds up, so a side of 10 at scale 4 becomes 3 and a nonzero side never becomes 0. The sum is
// taken in 64 bits so that it cannot wrap; scale must not be 0.
uint64_t SideAtScale(uint32_t side, unsigned scale) { return (uint64_t{side} + scale - 1) / scale; }

void ReadRowByRow(const FormatDescription& format, MemoryStream& stream, unsigned scale) {
  const std::unique_ptr<ImageSource> source = format.openSource(stream);
  // Shrinking is requested before ReadEveryRow asks for the layout, since the row buffer and row
  // count are taken from it.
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
    // Opening the source happens inside the try as well, so a refused header is sorted the same
    // way as a damaged row.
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

namespace {

// Every frame, within the bound the road keeps an animation to: frames
// times canvas pixels no more than the file's bytes could fill.
void ReadEveryFrame(const FormatDescription& format, MemoryStream& stream, size_t size) {
  const std::unique_ptr<FrameSource> frames = format.openFrames(stream);
  try {
    // Checks all frames as one tall picture before decoding any: ten frames of 100 x 50 count as
    // 100 x 500. Exceeding the bound ends the run quietly, not as a fault.
    CheckHeldPixels(frames->Width(), int64_t{frames->Height()} * frames->FrameCount(), size);
  } catch (const ImageException&) {
    return;
  }
  for (uint32_t i = 0; i < frames->FrameCount(); ++i) {
    uint32_t duration = 0;
    // Goes through the same handlers in FramesOrAbort as the decoder's own exceptions.
    if (frames->NextFrame(duration) == nullptr) throw std::logic_error("a frame without its canvas");
  }
}

}  // namespace

void FramesOrAbort(const FormatDescription& format, const uint8_t* data, size_t size) {
  // Formats without an animation reader have nothing to check here.
  if (format.openFrames == nullptr) return;
  MemoryStream stream;
  stream.Assign(data, size);
  LoadOutcome outcome;
  try {
    ReadEveryFrame(format, stream, size);
  } catch (const std::exception& failure) {
    outcome = {IsReaderRefusal(failure) ? LoadResult::Refused : LoadResult::Fault, failure.what()};
  } catch (...) {
    outcome = {LoadResult::Fault, "an exception of no known class"};
  }
  AbortOnFault(outcome);
}

}  // namespace talvik
