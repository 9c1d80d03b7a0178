#include "codecs/png/png_chunks.h"

#include <algorithm>
#include <string>
#include <vector>

#include "codecs/png/png_exception.h"
#include "imaging/big_endian.h"
#include "imaging/size_limits.h"
#include "imaging/colour/colour_warnings.h"

namespace talvik {

namespace {

constexpr uint16_t kWiden8 = 257;
// No raw value of a pixel has all 64 bits set, so this key matches nothing.
constexpr uint64_t kUnmatchableSample = ~uint64_t{0};
// The widest sample a PNG file can have, in bits.
constexpr unsigned kWidestSampleBits = 16;

// gAMA and cHRM store their numbers times 100,000.
constexpr double kFixedPointScale = 100000.0;
constexpr uint32_t kGammaBytes = 4;
constexpr uint32_t kChromaticityBytes = 32;
constexpr size_t kNumberBytes = 4;
// The deflated profile is at most a little larger than the profile.
constexpr uint32_t kMaxIccChunkBytes = kMaxProfileBytes + kMaxProfileBytes / 4;

bool IsCriticalCode(const PngChunkCode& code) { return code[0] >= 'A' && code[0] <= 'Z'; }

std::string CodeText(const PngChunkCode& code) {
  const auto end = std::find(code.begin(), code.end(), uint8_t{0});
  return std::string(code.begin(), end);
}

uint16_t Widen(uint8_t sample) { return static_cast<uint16_t>(sample * kWiden8); }

// The raw pixel value (packed as the sample readers pack it) that a gray or
// RGB file's tRNS data makes transparent. False when the data is too short
// to hold one: such a chunk is skipped. A sample the bit depth cannot hold
// gives a value no pixel has.
bool ReadTransparentKey(const PngHeader& header, const uint8_t* data, uint32_t length, uint64_t& key) {
  switch (header.ColorType) {
    case kColorTypeGray:
      if (length < kGrayKeyBytes) return false;
      key = ReadBigEndian16(data);
      return true;
    case kColorTypeRgb: {
      if (length < kRgbKeyBytes) return false;
      const uint64_t red = ReadBigEndian16(data);
      const uint64_t green = ReadBigEndian16(data + 2);
      const uint64_t blue = ReadBigEndian16(data + 4);
      const unsigned depth = header.BitDepth;
      // A header not yet refused may carry any depth; its key matches nothing.
      if (depth > kWidestSampleBits) {
        key = kUnmatchableSample;
        return true;
      }
      const uint64_t limit = uint64_t{1} << depth;
      // Packed like a raw pixel value; a sample the depth cannot hold would
      // spill into its neighbour and match the wrong colour.
      key = red < limit && green < limit && blue < limit ? red | (green << depth) | (blue << (2 * depth))
                                                         : kUnmatchableSample;
      return true;
    }
    default:
      return false;
  }
}

double NumberAt(std::span<const uint8_t> data, size_t index) {
  return ReadBigEndian32(data.data() + index * kNumberBytes) / kFixedPointScale;
}

Chromaticities ChromaticitiesOf(std::span<const uint8_t> d) {
  return Chromaticities{NumberAt(d, 0), NumberAt(d, 1), NumberAt(d, 2), NumberAt(d, 3),
                        NumberAt(d, 4), NumberAt(d, 5), NumberAt(d, 6), NumberAt(d, 7)};
}

PngIccProfile ReadIccChunk(PngChunkReader& chunks) {
  const uint32_t length = chunks.Current().Length;
  if (length > kMaxIccChunkBytes) return PngIccProfile{{}, kProfileTooLarge};
  std::vector<uint8_t> data(length);
  chunks.Read(data.data(), data.size());
  return InflatePngIccChunk(data);
}

}  // namespace

void RaiseSecondHeader() { throw PNGImageException("Second IHDR chunk found"); }

void CheckUnknownChunk(const PngChunkCode& code) {
  if (IsCriticalCode(code)) throw PNGImageException("Critical chunk " + CodeText(code) + " not recognized");
}

namespace png {

void ColorChunks::Begin(const PngHeader& header) {
  *this = ColorChunks{};
  header_ = header;
}

void ColorChunks::ReadPalette(Palette& palette, uint32_t length, std::span<const uint8_t> data) {
  if (header_.ColorType != kColorTypePalette) return;
  if (length % kPaletteEntryBytes != 0) throw PNGImageException("Impossible length for PLTE-chunk");
  palette.SetCount(0);
  for (size_t i = 0; i + kPaletteEntryBytes <= data.size(); i += kPaletteEntryBytes) {
    const uint8_t* entry = data.data() + i;
    palette.Add(MakeColor(Widen(entry[0]), Widen(entry[1]), Widen(entry[2])));
  }
  paletteEntries_ = length / kPaletteEntryBytes;
  paletteSeen_ = true;
}

void ColorChunks::ReadTransparency(Palette& palette, uint32_t length, std::span<const uint8_t> data) {
  switch (header_.ColorType) {
    case kColorTypeGray:
    case kColorTypeRgb:
      if (ReadTransparentKey(header_, data.data(), static_cast<uint32_t>(data.size()), transparentSample_))
        useTransparentColor_ = true;
      break;
    case kColorTypePalette: {
      if (!paletteSeen_) throw PNGImageException("tRNS chunk before PLTE chunk");
      if (paletteEntries_ < length) throw PNGImageException("To much alpha values for palette");
      // Values past the entries kept have no entry to go to.
      const size_t count = std::min(data.size(), static_cast<size_t>(palette.Count()));
      for (size_t i = 0; i < count; ++i) {
        Rgba16 color = palette.GetColor(static_cast<int>(i));
        color.alpha = Widen(data[i]);
        palette.SetColor(static_cast<int>(i), color);
      }
      paletteHasAlpha_ = true;
      break;
    }
    default:
      break;  // images with an alpha channel have no use for tRNS
  }
}

void ColorChunks::CheckPaletteSeen() const {
  if (header_.ColorType == kColorTypePalette && !paletteSeen_)
    throw PNGImageException("PNG palette image without PLTE chunk");
}

void ColorChunks::Use(PixelColors& colors, const Palette& palette) const {
  if (header_.ColorType == kColorTypePalette)
    colors.UsePalette(palette);
  else
    colors.UseSamples(header_.ColorType, header_.BitDepth, useTransparentColor_, transparentSample_);
}

bool ColourSpaceChunks::Read(PngChunkReader& chunks) {
  const PngChunk& chunk = chunks.Current();
  switch (chunk.Kind) {
    case PngChunkKind::ckiCCP:
      if (!icc_) icc_ = ReadIccChunk(chunks);
      return true;
    case PngChunkKind::cksRGB:
      srgb_ = true;
      return true;
    case PngChunkKind::ckgAMA:
      if (gamma_ == 0 && chunk.Length == kGammaBytes) gamma_ = NumberAt(chunks.Hold(), 0);
      return true;
    case PngChunkKind::ckcHRM:
      if (!chromaticities_ && chunk.Length == kChromaticityBytes) chromaticities_ = ChromaticitiesOf(chunks.Hold());
      return true;
    default:
      return false;
  }
}

void ColourSpaceChunks::Describe(SourceInfo& info) const {
  ColourDescription& colour = info.colour;
  if (icc_) {
    if (!icc_->warning.empty()) {
      info.warnings.push_back(icc_->warning);
      return;
    }
    colour.kind = ColourDescription::Kind::Icc;
    colour.icc = icc_->icc;
  } else if (srgb_) {
    colour.kind = ColourDescription::Kind::Srgb;
  } else if (gamma_ != 0 || chromaticities_) {
    colour.kind = ColourDescription::Kind::Calibrated;
    colour.gamma = gamma_;
    colour.chromaticities = chromaticities_;
  }
}

}  // namespace png
}  // namespace talvik
