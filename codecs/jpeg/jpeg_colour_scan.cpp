/*
 * ReadJpegColour steps past the start-of-image marker, then WalkMarkers pulls codes, lengths and
 * payloads through a MarkerWalk, which works on the caller's stream and keeps no position of its
 * own. Each segment has to be read or skipped whole, because the next marker is expected at the
 * very next byte. ICC payloads gather in JpegIccPieces, and its Finish runs however the walk
 * ended.
 */
#include "codecs/jpeg/jpeg_colour_scan.h"

#include <vector>

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_icc_pieces.h"
#include "imaging/bits_per_byte.h"

namespace talvik {

namespace {

constexpr uint8_t kApp2Code = 0xE2;
constexpr uint8_t kStartOfScanCode = 0xDA;
constexpr uint8_t kEndOfImageCode = 0xD9;
constexpr uint8_t kTemporaryCode = 0x01;
constexpr uint8_t kFirstRestartCode = 0xD0;
constexpr uint8_t kLastRestartCode = 0xD7;
constexpr unsigned kLengthFieldSize = 2;

bool StandsAlone(uint8_t code) {
  return code == kTemporaryCode || (code >= kFirstRestartCode && code <= kLastRestartCode);
}

class MarkerWalk {
public:
  explicit MarkerWalk(Stream& stream) : stream_(stream) {}

  // The next marker's code, after any fill bytes; 0 when the walk ends.
  uint8_t NextCode() {
    uint8_t byte = 0;
    if (!ReadByte(byte) || byte != kJpegMarkerPrefix) return 0;
    // The bytes FF FF FF E2 give E2: the loop stops at the first byte that is not the prefix.
    while (byte == kJpegMarkerPrefix)
      if (!ReadByte(byte)) return 0;
    return byte;
  }

  // The marker's data length; false when the field is missing or broken.
  bool ReadLength(size_t& length) {
    uint8_t field[kLengthFieldSize];
    if (stream_.Read(field, sizeof field) != sizeof field) return false;
    const unsigned value = (unsigned{field[0]} << kBitsPerByte) | field[1];
    // The big-endian length counts its own two bytes, so 00 10 leaves 14 bytes of data; a value
    // below 2 would wrap around in the subtraction.
    if (value < kLengthFieldSize) return false;
    length = value - kLengthFieldSize;
    return true;
  }

  bool ReadData(uint8_t* data, size_t length) { return stream_.Read(data, length) == length; }
  void Skip(size_t length) { stream_.Seek(static_cast<int64_t>(length), SeekOrigin::Current); }

private:
  bool ReadByte(uint8_t& byte) { return stream_.Read(&byte, 1) == 1; }

  Stream& stream_;
};

void WalkMarkers(MarkerWalk& walk, JpegIccPieces& pieces) {
  std::vector<uint8_t> payload;
  for (;;) {
    const uint8_t code = walk.NextCode();
    if (code == 0 || code == kStartOfScanCode || code == kEndOfImageCode) return;
    // These markers have no length field; reading one would swallow the start of the next marker.
    if (StandsAlone(code)) continue;
    size_t length = 0;
    if (!walk.ReadLength(length)) return;
    if (code != kApp2Code) {
      walk.Skip(length);
      continue;
    }
    payload.resize(length);
    // A payload cut short is not added, but the pieces found before it still reach Finish.
    if (!walk.ReadData(payload.data(), length)) return;
    if (IsIccMarker(payload)) pieces.Add(payload);
  }
}

}  // namespace

void ReadJpegColour(Stream& stream, SourceInfo& info) {
  const int64_t start = stream.Position();
  stream.Seek(kJpegStartOfImageSize, SeekOrigin::Current);
  MarkerWalk walk(stream);
  JpegIccPieces pieces;
  WalkMarkers(walk, pieces);
  pieces.Finish(info.colour, info.warnings);
  stream.SetPosition(start);
}

}  // namespace talvik
