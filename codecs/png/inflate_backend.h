// The inflate step under DecompressionStream: zlib's own, or, where the
// build has it, ISA-L's, which decodes the same streams two to three times
// as fast. Each answers as zlib's inflate does (without flushing); ISA-L's
// answers any stream it does not decode whole as damaged, and the stream
// above then asks zlib.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace talvik {

class InflateBackend {
public:
  virtual ~InflateBackend() = default;
  // Inflates from `in` (inAvail bytes) into `out` (outAvail bytes, at
  // least 1), advancing both and lowering the counts by what was used.
  // Answers zlib's result: Z_OK after progress, Z_STREAM_END once the
  // stream and its check are complete, Z_BUF_ERROR when no progress was
  // possible, Z_DATA_ERROR for damaged data, Z_NEED_DICT (zlib's alone) for
  // a stream that asks for a preset dictionary.
  virtual int Inflate(const uint8_t*& in, size_t& inAvail, uint8_t*& out, size_t& outAvail) = 0;
};

// One call of a library's inflate on a state with zlib's four fields
// (next_in, avail_in, next_out, avail_out), handed at most `limit` bytes
// each way (their counts are 32-bit), the caller's input and output moved
// on by what it used and made. Answers the call's result.
template <typename State, typename Call>
int InflateWithin(State& state, size_t limit, const uint8_t*& in, size_t& inAvail, uint8_t*& out, size_t& outAvail,
                  Call&& call) {
  const auto inPiece = static_cast<decltype(state.avail_in)>(std::min(inAvail, limit));
  const auto outPiece = static_cast<decltype(state.avail_out)>(std::min(outAvail, limit));
  state.next_in = const_cast<uint8_t*>(in);
  state.avail_in = inPiece;
  state.next_out = out;
  state.avail_out = outPiece;
  const int result = call();
  in += inPiece - state.avail_in;
  inAvail -= inPiece - state.avail_in;
  out += outPiece - state.avail_out;
  outAvail -= outPiece - state.avail_out;
  return result;
}

// zlib's inflate, for the zlib format with the largest window. Raises
// EDecompressionError when zlib cannot start.
std::unique_ptr<InflateBackend> ZlibInflateBackend();

// ISA-L's where the build has it and the fast paths are on; zlib's
// otherwise.
std::unique_ptr<InflateBackend> FastestInflateBackend();

}  // namespace talvik
