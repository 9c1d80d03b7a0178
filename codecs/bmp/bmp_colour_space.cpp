/*
 * Turns the colour fields of a BMP info header into a SourceInfo. DescribeBmpColour checks the
 * header's claimed size against the bytes at hand, copies it into a zero-filled 124-byte buffer
 * and has Describe choose by the colour space field. Calibrated works from the buffer alone, while
 * Embedded also reads the profile from the stream, whose position is put back afterwards. A
 * profile that cannot be used adds a warning and leaves the colour description as it was.
 */
#include "codecs/bmp/bmp_colour_space.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/little_endian.h"
#include "imaging/size_limits.h"
#include "imaging/colour/colour_warnings.h"

namespace talvik {

namespace {

using bmp::kV5HeaderSize;
// Offsets inside the info header.
constexpr size_t kColourSpaceOffset = 56;
// Nine endpoint fields fill 60 to 96 and three gammas 96 to 108, where a version 4 header ends;
// the profile fields at 112 and 116 exist only in version 5.
constexpr size_t kEndpointsOffset = 60;
constexpr size_t kGammaOffset = 96;
constexpr size_t kProfileOffsetOffset = 112;
constexpr size_t kProfileSizeOffset = 116;
constexpr size_t kXyzBytes = 12;
constexpr size_t kFieldBytes = 4;

// The colour space field's values.
constexpr uint32_t kCalibratedRgb = 0;
constexpr uint32_t kSrgbSpace = 0x73524742;     // 'sRGB'
constexpr uint32_t kWindowsSpace = 0x57696E20;  // 'Win '
constexpr uint32_t kLinkedProfile = 0x4C494E4B;  // 'LINK'
constexpr uint32_t kEmbeddedProfile = 0x4D424544;  // 'MBED'

// Endpoints are 2.30 fixed point, gammas 16.16.
constexpr double kEndpointScale = double(uint32_t{1} << 30);
constexpr double kGammaScale = 65536.0;

using InfoHeader = std::array<uint8_t, kV5HeaderSize>;

double Fixed(const uint8_t* bytes, double scale) { return bmp::ReadLE32(bytes) / scale; }

// CIE xy of an XYZ triple; false for black (no chromaticity).
bool Chromaticity(double x, double y, double z, double& outX, double& outY) {
  // XYZ (0.4125, 0.2127, 0.0193) sums to 0.6445 and gives x = 0.64, y = 0.33.
  const double sum = x + y + z;
  if (!(sum > 0)) return false;
  outX = x / sum;
  outY = y / sum;
  return true;
}

// The primaries are the XYZ of full red, green and blue; white is their sum.
void Calibrated(const InfoHeader& header, SourceInfo& info) {
  // Rows are the primaries and columns X, Y, Z: green's Y lies at 60 + 12 + 4 = 76.
  double xyz[3][3];
  for (size_t p = 0; p < 3; ++p)
    for (size_t c = 0; c < 3; ++c)
      xyz[p][c] = Fixed(header.data() + kEndpointsOffset + p * kXyzBytes + c * kFieldBytes, kEndpointScale);
  Chromaticities ch;
  const bool known = Chromaticity(xyz[0][0], xyz[0][1], xyz[0][2], ch.redX, ch.redY) &&
                     Chromaticity(xyz[1][0], xyz[1][1], xyz[1][2], ch.greenX, ch.greenY) &&
                     Chromaticity(xyz[2][0], xyz[2][1], xyz[2][2], ch.blueX, ch.blueY) &&
                     Chromaticity(xyz[0][0] + xyz[1][0] + xyz[2][0], xyz[0][1] + xyz[1][1] + xyz[2][1],
                                  xyz[0][2] + xyz[1][2] + xyz[2][2], ch.whiteX, ch.whiteY);
  ColourDescription& colour = info.colour;
  colour.kind = ColourDescription::Kind::Calibrated;
  // All four points or none: a black primary stops the chain above with ch half filled.
  if (known) colour.chromaticities = ch;
  // One curve serves all three channels: green's, the channel that carries
  // most of the brightness. The field holds the decoding exponent.
  const double green = Fixed(header.data() + kGammaOffset + kFieldBytes, kGammaScale);
  // A stored 2.2 becomes the encoding exponent 1 / 2.2, about 0.4545. When the endpoints are
  // unusable and green's gamma is zero, as in a header of zeros, the kind ends as Untagged.
  if (green > 0) colour.gamma = 1 / green;
  if (!known && green == 0) colour.kind = ColourDescription::Kind::Untagged;
}

// The profile's offset counts from the info header's start.
void Embedded(Stream& stream, int64_t infoStart, const InfoHeader& header, SourceInfo& info) {
  const uint64_t offset = bmp::ReadLE32(header.data() + kProfileOffsetOffset);
  const uint64_t size = bmp::ReadLE32(header.data() + kProfileSizeOffset);
  // Checked before the buffer is allocated, since the size comes from the file.
  if (size > kMaxProfileBytes) {
    info.warnings.emplace_back(kProfileTooLarge);
    return;
  }
  const uint64_t at = static_cast<uint64_t>(infoStart) + offset;
  const int64_t fileSize = stream.Size();
  // The sum is made in 64 bits, so two large 32-bit fields cannot wrap round to a small end; a
  // profile may end exactly at the file's end.
  if (size == 0 || at + size > static_cast<uint64_t>(fileSize)) {
    info.warnings.emplace_back(kProfileDamaged);
    return;
  }
  std::vector<uint8_t> profile(size);
  stream.SetPosition(static_cast<int64_t>(at));
  if (stream.Read(profile.data(), profile.size()) != profile.size()) {
    info.warnings.emplace_back(kProfileDamaged);
    return;
  }
  info.colour.kind = ColourDescription::Kind::Icc;
  info.colour.icc = std::move(profile);
}

void Describe(Stream& stream, int64_t infoStart, const InfoHeader& header, uint32_t headerSize, SourceInfo& info) {
  switch (bmp::ReadLE32(header.data() + kColourSpaceOffset)) {
    case kCalibratedRgb:
      Calibrated(header, info);
      break;
    case kSrgbSpace:
    case kWindowsSpace:
      info.colour.kind = ColourDescription::Kind::Srgb;
      break;
    case kLinkedProfile:
      // Header sizes from 108 to 123 lack complete profile fields, so linked and embedded profiles
      // are passed over there without a warning.
      if (headerSize >= kV5HeaderSize) info.warnings.emplace_back(kProfileLinked);
      break;
    case kEmbeddedProfile:
      if (headerSize >= kV5HeaderSize) Embedded(stream, infoStart, header, info);
      break;
    default:
      break;
  }
}

}  // namespace

void DescribeBmpColour(std::span<const uint8_t> infoHeader, int64_t infoStart, Stream& stream, SourceInfo& info) {
  if (infoHeader.size() < bmp::kV4HeaderSize) return;
  const uint32_t headerSize = bmp::ReadLE32(infoHeader.data());
  // A header that claims 124 bytes or more but was cut short at, say, 110 describes nothing.
  if (headerSize < bmp::kV4HeaderSize || (headerSize >= kV5HeaderSize && infoHeader.size() < kV5HeaderSize)) return;
  InfoHeader header{};
  std::copy_n(infoHeader.begin(), std::min(infoHeader.size(), header.size()), header.begin());
  const int64_t position = stream.Position();
  Describe(stream, infoStart, header, headerSize, info);
  stream.SetPosition(position);
}

}  // namespace talvik
