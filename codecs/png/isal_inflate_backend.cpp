// ISA-L's inflate, answering as zlib's does for the streams it takes. The
// library checks the Adler-32 trailer itself (ISAL_ZLIB). Every failure is
// damaged data here, and so is a header the library would take but zlib
// might answer otherwise (another window, a preset dictionary), or one not
// yet whole: the stream above reads such streams again with zlib, whose
// answer then stands.
#include <isa-l/igzip_lib.h>
#include <zlib.h>

#include <algorithm>

#include "codecs/png/inflate_backend.h"
#include "imaging/fast_paths.h"

namespace talvik {

namespace {

// The most bytes handed to the library in one call (its counts are 32-bit).
constexpr size_t kMaxIsalPiece = size_t{1} << 30;

class IsalInflateBackend : public InflateBackend {
public:
  // Left as allocated: the library sets up every field it reads (zeroing
  // the window would cost its pages at every file).
  IsalInflateBackend() : state_(new inflate_state) {
    isal_inflate_init(state_.get());
    state_->crc_flag = ISAL_ZLIB;
  }

  int Inflate(const uint8_t*& in, size_t& inAvail, uint8_t*& out, size_t& outAvail) override {
    if (!headerSeen_) {
      if (inAvail < kHeaderBytes || !PlainHeader(in[0], in[1])) return Z_DATA_ERROR;
      headerSeen_ = true;
    }
    const size_t inBefore = inAvail;
    const size_t outBefore = outAvail;
    const int result =
        InflateWithin(*state_, kMaxIsalPiece, in, inAvail, out, outAvail, [&] { return isal_inflate(state_.get()); });
    if (result != ISAL_DECOMP_OK) return Z_DATA_ERROR;
    if (state_->block_state == ISAL_BLOCK_FINISH) return Z_STREAM_END;
    return inAvail == inBefore && outAvail == outBefore ? Z_BUF_ERROR : Z_OK;
  }

private:
  static constexpr size_t kHeaderBytes = 2;

  // Deflate with a window of at most 32 KiB, no preset dictionary, and the
  // header's check.
  static bool PlainHeader(uint8_t method, uint8_t flags) {
    constexpr unsigned kDeflate = 8;
    constexpr unsigned kLargestWindowCode = 7;
    constexpr unsigned kPresetDictionary = 0x20;
    constexpr unsigned kCheckDivisor = 31;
    return (method & 0x0f) == kDeflate && (method >> 4) <= kLargestWindowCode && (flags & kPresetDictionary) == 0 &&
           (method * 256u + flags) % kCheckDivisor == 0;
  }

  bool headerSeen_ = false;
  // Some 85 KiB, with the library's window.
  std::unique_ptr<inflate_state> state_;
};

}  // namespace

std::unique_ptr<InflateBackend> FastestInflateBackend() {
  if (!FastPathsEnabled()) return ZlibInflateBackend();
  return std::make_unique<IsalInflateBackend>();
}

}  // namespace talvik
