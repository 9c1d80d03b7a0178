#include "codecs/webp/webp_container.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "codecs/webp/webp_status.h"
#include "imaging/image_handler.h"

namespace talvik {

namespace {

constexpr size_t kTagBytes = 4;
constexpr size_t kChunkHeaderBytes = 8;
// "RIFF", the size of what follows it, "WEBP".
constexpr size_t kRiffHeaderBytes = 12;
constexpr size_t kRiffSizeOffset = 4;
constexpr size_t kFormTypeOffset = 8;
// The extended header: flags, three reserved bytes, then the canvas's width
// and height less one, 24 bits each.
constexpr size_t kVp8xPayloadBytes = 10;
constexpr size_t kVp8xWidthOffset = 4;
constexpr size_t kVp8xHeightOffset = 7;
constexpr uint8_t kVp8xAnimationFlag = 0x02;
constexpr uint8_t kVp8xAlphaFlag = 0x10;
// An animation frame's header: its place (24 bits each), its width and
// height less one (24 bits each), its duration (24 bits) and flags.
constexpr size_t kAnmfHeaderBytes = 16;
constexpr size_t kAnmfWidthOffset = 6;
constexpr size_t kAnmfHeightOffset = 9;
// WebPBitstreamFeatures::format of a lossless picture.
constexpr int kLosslessFormat = 2;
// Enough of an image chunk for the library to read its frame header (10
// bytes of a lossy frame, 5 of a lossless one) after the chunk header.
constexpr size_t kImageHeadBytes = kChunkHeaderBytes + 24;
// The largest ICC profile, EXIF or XMP chunk read, as HEIF and TIFF files
// are read: far beyond any real picture's.
constexpr uint64_t kMostMetadataChunkBytes = uint64_t{16} << 20;
// Some writers put JPEG's "Exif\0\0" before the TIFF header.
constexpr std::array<uint8_t, 6> kExifPrefix{'E', 'x', 'i', 'f', 0, 0};

uint32_t ReadLe24(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16; }
uint32_t ReadLe32(const uint8_t* p) { return ReadLe24(p) | uint32_t{p[3]} << 24; }
bool IsTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, kTagBytes) == 0; }

// Walks the chunks of one file; offsets count from the RIFF header's start.
class ChunkWalk {
public:
  explicit ChunkWalk(Stream& stream) : stream_(stream), start_(stream.Position()) {}

  WebpContainer Read() {
    uint8_t riff[kRiffHeaderBytes];
    if (stream_.Read(riff, sizeof riff) != sizeof riff || !IsTag(riff, "RIFF") || !IsTag(riff + kFormTypeOffset, "WEBP"))
      RaiseWrongImageFormat();
    const int64_t fileBytes = stream_.Size() - start_;
    end_ = std::min<int64_t>(fileBytes, int64_t{kChunkHeaderBytes} + ReadLe32(riff + kRiffSizeOffset));
    for (int64_t offset = kRiffHeaderBytes; offset + int64_t{kChunkHeaderBytes} <= end_;) offset = Visit(offset);
    if (!container_.animated && !imageFound_) RaiseWebpError(VP8_STATUS_NOT_ENOUGH_DATA);
    if (vp8xAlpha_) container_.alpha = true;
    return std::move(container_);
  }

private:
  // Reads the chunk at the offset; answers the next chunk's offset.
  int64_t Visit(int64_t offset) {
    uint8_t header[kChunkHeaderBytes];
    stream_.SetPosition(start_ + offset);
    stream_.ReadBuffer(header, sizeof header);
    const uint64_t size = ReadLe32(header + kTagBytes);
    const int64_t payload = offset + int64_t{kChunkHeaderBytes};
    const bool whole = size <= static_cast<uint64_t>(end_ - payload);
    if (IsTag(header, "VP8X") && whole && size >= kVp8xPayloadBytes)
      ReadExtendedHeader(payload);
    else if (IsTag(header, "ANMF") && whole && !frameFound_)
      ReadFirstFrame(payload, size);
    else if (IsTag(header, "ANIM") || IsTag(header, "ANMF"))
      container_.animated = true;
    else if (IsTag(header, "ALPH"))
      container_.alpha = true;
    else if ((IsTag(header, "VP8 ") || IsTag(header, "VP8L")) && !imageFound_)
      ReadImageHead(offset);
    else if (IsTag(header, "ICCP"))
      ReadMetadata(container_.icc, "ICC profile", payload, size, whole);
    else if (IsTag(header, "EXIF"))
      ReadMetadata(container_.exif, "EXIF", payload, size, whole);
    else if (IsTag(header, "XMP "))
      ReadMetadata(container_.xmp, "XMP", payload, size, whole);
    return payload + static_cast<int64_t>(size + (size & 1));
  }

  void ReadExtendedHeader(int64_t payload) {
    uint8_t fields[kVp8xPayloadBytes];
    stream_.SetPosition(start_ + payload);
    stream_.ReadBuffer(fields, sizeof fields);
    if (fields[0] & kVp8xAnimationFlag) container_.animated = true;
    vp8xAlpha_ = (fields[0] & kVp8xAlphaFlag) != 0;
    container_.width = ReadLe24(fields + kVp8xWidthOffset) + 1;
    container_.height = ReadLe24(fields + kVp8xHeightOffset) + 1;
    extended_ = true;
  }

  // An animation frame: where it lies and how large it is, then its image
  // chunk, after an alpha chunk for a lossy frame with alpha.
  void ReadFirstFrame(int64_t payload, uint64_t size) {
    container_.animated = true;
    frameFound_ = true;
    if (size < kAnmfHeaderBytes + kChunkHeaderBytes) return;
    uint8_t fields[kAnmfHeaderBytes + kChunkHeaderBytes];
    stream_.SetPosition(start_ + payload);
    stream_.ReadBuffer(fields, sizeof fields);
    container_.frameWidth = ReadLe24(fields + kAnmfWidthOffset) + 1;
    container_.frameHeight = ReadLe24(fields + kAnmfHeightOffset) + 1;
    container_.frameLossless = IsTag(fields + kAnmfHeaderBytes, "VP8L");
  }

  // The library reads the frame header; an extended file's canvas is its size.
  void ReadImageHead(int64_t offset) {
    uint8_t head[kImageHeadBytes];
    stream_.SetPosition(start_ + offset);
    const size_t read = stream_.Read(head, static_cast<size_t>(std::min<int64_t>(sizeof head, end_ - offset)));
    WebPBitstreamFeatures features;
    const VP8StatusCode status = Webp().GetFeatures(head, read, &features);
    if (status != VP8_STATUS_OK) RaiseWebpError(status);
    if (!extended_) {
      container_.width = static_cast<uint32_t>(features.width);
      container_.height = static_cast<uint32_t>(features.height);
    }
    if (features.has_alpha) container_.alpha = true;
    container_.lossless = features.format == kLosslessFormat;
    imageFound_ = true;
  }

  void ReadMetadata(std::vector<uint8_t>& into, const char* what, int64_t payload, uint64_t size, bool whole) {
    if (!into.empty()) return;
    if (!whole) {
      container_.warnings.push_back(std::string("The ") + what + " chunk is cut short and was left out");
      return;
    }
    if (size > kMostMetadataChunkBytes) {
      container_.warnings.push_back(std::string("The ") + what + " chunk is too large and was left out");
      return;
    }
    into.resize(size);
    stream_.SetPosition(start_ + payload);
    stream_.ReadBuffer(into.data(), into.size());
    if (&into == &container_.exif && into.size() >= kExifPrefix.size() &&
        std::equal(kExifPrefix.begin(), kExifPrefix.end(), into.begin()))
      into.erase(into.begin(), into.begin() + kExifPrefix.size());
  }

  Stream& stream_;
  int64_t start_;
  int64_t end_ = 0;
  bool extended_ = false;
  bool vp8xAlpha_ = false;
  bool imageFound_ = false;
  bool frameFound_ = false;
  WebpContainer container_;
};

}  // namespace

WebpContainer ReadWebpContainer(Stream& stream) { return ChunkWalk(stream).Read(); }

}  // namespace talvik
