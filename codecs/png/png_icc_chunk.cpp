/*
 * Turns iCCP chunk data into a colour profile and back. Reading skips the name, then inflates
 * block by block; damaged or oversized data gives an empty profile with a warning, and a zlib
 * error drops what was already inflated. Writing deflates the whole profile in one call and throws
 * if zlib fails.
 */
#include "codecs/png/png_icc_chunk.h"

#include <algorithm>
#include <cstring>

#include <zlib.h>

#include "codecs/png/png_chunk_writer.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/size_limits.h"
#include "imaging/colour/colour_warnings.h"
#include "imaging/memory_stream.h"

namespace talvik {

namespace {

constexpr size_t kMaxNameBytes = 79;
constexpr uint8_t kDeflate = 0;


// The name profiles are written under; readers do not use it.
constexpr char kWrittenName[] = "ICC profile";

PngIccProfile Ignored(const char* warning) { return PngIccProfile{{}, warning}; }

}  // namespace

PngIccProfile InflatePngIccChunk(std::span<const uint8_t> data) {
  const auto nameEnd = std::find(data.begin(), data.begin() + std::min(data.size(), kMaxNameBytes + 1), 0);
  if (nameEnd == data.begin() || nameEnd == data.end() || nameEnd + 1 == data.end()) return Ignored(kProfileDamaged);
  if (*(nameEnd + 1) != kDeflate) return Ignored(kProfileDamaged);
  MemoryStream compressed;
  const std::span<const uint8_t> deflated(nameEnd + 2, data.end());
  compressed.WriteBuffer(deflated.data(), deflated.size());
  compressed.SetPosition(0);
  PngIccProfile profile;
  try {
    DecompressionStream inflater(compressed);
    std::vector<uint8_t> block(kZlibBlockSize);
    while (!inflater.Ended()) {
      const size_t got = inflater.Read(block.data(), block.size());
      // Checked before the insert, so the profile never passes kMaxProfileBytes and this
      // subtraction cannot wrap.
      if (got > kMaxProfileBytes - profile.icc.size()) return Ignored(kProfileTooLarge);
      profile.icc.insert(profile.icc.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
      // Without this, a read of 0 bytes while Ended() is still false would repeat forever.
      if (got == 0) break;
    }
  } catch (const EZlibError&) {
    return Ignored(kProfileDamaged);
  }
  if (profile.icc.empty()) return Ignored(kProfileDamaged);
  return profile;
}

void EmitIccChunk(Stream& stream, std::span<const uint8_t> profile) {
  // sizeof counts the closing zero: 11 characters + 1 + 1 = 13, with the method at index 12.
  const size_t head = sizeof kWrittenName + 1;  // the name, its zero, the method
  uLongf deflatedSize = compressBound(static_cast<uLong>(profile.size()));
  std::vector<uint8_t> data(head + deflatedSize);
  std::memcpy(data.data(), kWrittenName, sizeof kWrittenName);
  data[sizeof kWrittenName] = kDeflate;
  // deflatedSize goes in as the room after the head and comes back as the bytes written, so the
  // chunk length comes from it, not from data.size().
  const int result = compress2(data.data() + head, &deflatedSize, profile.data(),
                               static_cast<uLong>(profile.size()), Z_BEST_COMPRESSION);
  if (result != Z_OK) throw ECompressionError(ZlibMessage(result));
  EmitChunk(stream, PngChunkKind::ckiCCP, data.data(), static_cast<uint32_t>(head + deflatedSize));
}

}  // namespace talvik
