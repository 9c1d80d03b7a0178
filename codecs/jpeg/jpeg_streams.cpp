#include "codecs/jpeg/jpeg_streams.h"

#include <cstddef>
#include <type_traits>

#include <jerror.h>

namespace talvik {

namespace {

static_assert(std::is_standard_layout_v<JpegStreamSource> && offsetof(JpegStreamSource, pub) == 0,
              "the library's source record must start the stream source");

// A failed stream read, told apart from an empty one.
constexpr std::ptrdiff_t kReadFailed = -1;

JpegStreamSource& SourceOf(j_decompress_ptr info) { return *reinterpret_cast<JpegStreamSource*>(info->src); }

// A stream may throw, and an exception must not cross the library's frames:
// the failure is turned into a value here and into a library error by the caller.
std::ptrdiff_t ReadBlock(Stream& stream, JOCTET* buffer, size_t count) noexcept {
  try {
    return static_cast<std::ptrdiff_t>(stream.Read(buffer, count));
  } catch (...) {
    return kReadFailed;
  }
}

void InitSource(j_decompress_ptr info) { SourceOf(info).startOfFile = true; }

boolean FillInputBuffer(j_decompress_ptr info) {
  JpegStreamSource& source = SourceOf(info);
  std::ptrdiff_t count = ReadBlock(*source.stream, source.buffer, kJpegStreamBlockSize);
  if (count == kReadFailed) ERREXIT(info, JERR_FILE_READ);
  if (count == 0) {
    if (source.startOfFile) ERREXIT(info, JERR_INPUT_EMPTY);
    WARNMS(info, JWRN_JPEG_EOF);
    source.buffer[0] = static_cast<JOCTET>(kJpegMarkerPrefix);
    source.buffer[1] = static_cast<JOCTET>(JPEG_EOI);
    count = 2;
  }
  source.pub.next_input_byte = source.buffer;
  source.pub.bytes_in_buffer = static_cast<size_t>(count);
  source.startOfFile = false;
  return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
  if (count <= 0) return;
  JpegStreamSource& source = SourceOf(info);
  // Each refill brings at least two bytes, so the loop ends.
  while (count > static_cast<long>(source.pub.bytes_in_buffer)) {
    count -= static_cast<long>(source.pub.bytes_in_buffer);
    FillInputBuffer(info);
  }
  source.pub.next_input_byte += count;
  source.pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

static_assert(std::is_standard_layout_v<JpegStreamDestination> && offsetof(JpegStreamDestination, pub) == 0,
              "the library's destination record must start the stream destination");

JpegStreamDestination& DestinationOf(j_compress_ptr info) {
  return *reinterpret_cast<JpegStreamDestination*>(info->dest);
}

// A stream may throw (a memory stream that cannot grow, a full disk); an
// exception must not cross the library's frames, so it counts as a short write.
bool WriteBlock(Stream& stream, const JOCTET* buffer, size_t count) noexcept {
  try {
    return stream.Write(buffer, count) == count;
  } catch (...) {
    return false;
  }
}

void ResetBuffer(JpegStreamDestination& destination) {
  destination.pub.next_output_byte = destination.buffer;
  destination.pub.free_in_buffer = kJpegStreamBlockSize;
}

void InitDestination(j_compress_ptr info) { ResetBuffer(DestinationOf(info)); }

boolean EmptyOutputBuffer(j_compress_ptr info) {
  JpegStreamDestination& destination = DestinationOf(info);
  if (!WriteBlock(*destination.stream, destination.buffer, kJpegStreamBlockSize)) ERREXIT(info, JERR_FILE_WRITE);
  ResetBuffer(destination);
  return TRUE;
}

void TermDestination(j_compress_ptr info) {
  JpegStreamDestination& destination = DestinationOf(info);
  const size_t count = kJpegStreamBlockSize - destination.pub.free_in_buffer;
  if (count > 0 && !WriteBlock(*destination.stream, destination.buffer, count)) ERREXIT(info, JERR_FILE_WRITE);
}

}  // namespace

void InstallJpegStreamSource(jpeg_decompress_struct& info, JpegStreamSource& source, Stream& stream) {
  source.pub.init_source = InitSource;
  source.pub.fill_input_buffer = FillInputBuffer;
  source.pub.skip_input_data = SkipInputData;
  source.pub.resync_to_restart = jpeg_resync_to_restart;
  source.pub.term_source = TermSource;
  source.pub.next_input_byte = nullptr;
  source.pub.bytes_in_buffer = 0;
  source.stream = &stream;
  source.startOfFile = true;
  info.src = &source.pub;
}

void InstallJpegStreamDestination(jpeg_compress_struct& info, JpegStreamDestination& destination, Stream& stream) {
  destination.pub.init_destination = InitDestination;
  destination.pub.empty_output_buffer = EmptyOutputBuffer;
  destination.pub.term_destination = TermDestination;
  destination.pub.next_output_byte = nullptr;
  destination.pub.free_in_buffer = 0;
  destination.stream = &stream;
  info.dest = &destination.pub;
}

}  // namespace talvik
