/*
 * Gives libjpeg a place to write that passes full blocks on to a Stream. The library fills the
 * buffer through pub's pointer and free count, calls EmptyOutputBuffer when it is full and
 * TermDestination at the end. Each callback finds its stream by casting info->dest back to the
 * whole record. Stream failures become a false result first and a library error after that.
 */
#include "codecs/jpeg/jpeg_stream_destination.h"

#include <cstddef>
#include <type_traits>

#include <jerror.h>

namespace talvik {

namespace {

// DestinationOf casts a pointer to pub into one to the whole record, which holds only while pub is
// its first member.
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
  // The whole block is written without looking at free_in_buffer: libjpeg calls this for a full
  // buffer and does not promise that its counters are current.
  if (!WriteBlock(*destination.stream, destination.buffer, kJpegStreamBlockSize)) ERREXIT(info, JERR_FILE_WRITE);
  ResetBuffer(destination);
  return TRUE;
}

void TermDestination(j_compress_ptr info) {
  JpegStreamDestination& destination = DestinationOf(info);
  // What is left is the used part: with 100 bytes free, the block size less 100. An empty buffer
  // writes nothing.
  const size_t count = kJpegStreamBlockSize - destination.pub.free_in_buffer;
  if (count > 0 && !WriteBlock(*destination.stream, destination.buffer, count)) ERREXIT(info, JERR_FILE_WRITE);
}

}  // namespace

void InstallJpegStreamDestination(jpeg_compress_struct& info, JpegStreamDestination& destination, Stream& stream) {
  destination.pub.init_destination = InitDestination;
  destination.pub.empty_output_buffer = EmptyOutputBuffer;
  destination.pub.term_destination = TermDestination;
  // There is no room until the library calls InitDestination at the start of compression, which
  // points it at the buffer.
  destination.pub.next_output_byte = nullptr;
  destination.pub.free_in_buffer = 0;
  destination.stream = &stream;
  info.dest = &destination.pub;
}

}  // namespace talvik
