/*
 * Turns the colour chunks ahead of a PNG's image data into the colour and warnings of a
 * SourceInfo. WalkChunks collects what it meets in a ColourChunks, and only then does Describe
 * pick one description from it, so the winner does not depend on the order of the chunks. The
 * stream must stand at the signature when ReadPngColour is called.
 */
#include "codecs/png/png_colour_scan.h"

#include <optional>

#include "imaging/big_endian.h"
#include "codecs/png/png_chunk_reader.h"
#include "codecs/png/png_icc_chunk.h"
#include "imaging/colour/colour_limits.h"
#include "imaging/colour/colour_warnings.h"
#include "imaging/exception.h"

namespace talvik {

namespace {

// gAMA and cHRM store their numbers times 100,000.
constexpr double kFixedPointScale = 100000.0;
constexpr uint32_t kGammaBytes = 4;
constexpr uint32_t kChromaticityBytes = 32;
constexpr size_t kNumberBytes = 4;
// The deflated profile is at most a little larger than the profile.
constexpr uint32_t kMaxIccChunkBytes = kMaxProfileBytes + kMaxProfileBytes / 4;


struct ColourChunks {
  std::optional<PngIccProfile> icc;
  bool srgb = false;
  // 0 means no gamma yet, so a stored gamma of 0 counts as absent.
  double gamma = 0;
  std::optional<Chromaticities> chromaticities;
};

// index counts four-byte numbers: index 2 reads bytes 8 to 11, and a stored 45455 becomes 0.45455.
// The span's size is not checked here; ReadColourChunk compares the chunk's length first.
double NumberAt(std::span<const uint8_t> data, size_t index) {
  return ReadBigEndian32(data.data() + index * kNumberBytes) / kFixedPointScale;
}

Chromaticities ChromaticitiesOf(std::span<const uint8_t> d) {
  return Chromaticities{NumberAt(d, 0), NumberAt(d, 1), NumberAt(d, 2), NumberAt(d, 3),
                        NumberAt(d, 4), NumberAt(d, 5), NumberAt(d, 6), NumberAt(d, 7)};
}

PngIccProfile ReadIccChunk(PngChunkReader& chunks) {
  const uint32_t length = chunks.Current().Length;
  // Tested before the buffer is allocated, so a huge length claims no memory. The answer still
  // fills found.icc, so a later iCCP is not read.
  if (length > kMaxIccChunkBytes) return PngIccProfile{{}, kProfileTooLarge};
  std::vector<uint8_t> data(length);
  chunks.Read(data.data(), data.size());
  return InflatePngIccChunk(data);
}

// The first of each kind counts, as for every other chunk a decoder keeps.
void ReadColourChunk(PngChunkReader& chunks, ColourChunks& found) {
  const PngChunk& chunk = chunks.Current();
  switch (chunk.Kind) {
    case PngChunkKind::ckiCCP:
      if (!found.icc) found.icc = ReadIccChunk(chunks);
      break;
    case PngChunkKind::cksRGB:
      found.srgb = true;
      break;
    case PngChunkKind::ckgAMA:
      // A gAMA of another length leaves gamma at 0, so a later one of four bytes can still count.
      if (found.gamma == 0 && chunk.Length == kGammaBytes) found.gamma = NumberAt(chunks.Hold(), 0);
      break;
    case PngChunkKind::ckcHRM:
      if (!found.chromaticities && chunk.Length == kChromaticityBytes)
        found.chromaticities = ChromaticitiesOf(chunks.Hold());
      break;
    default:
      break;
  }
}

void WalkChunks(Stream& stream, ColourChunks& found) {
  PngChunkReader chunks(stream);
  // Catching here lets ReadPngColour go on to Describe and put the stream back.
  try {
    for (;;) {
      chunks.Next();
      const PngChunkKind kind = chunks.Current().Kind;
      if (kind == PngChunkKind::ckIDAT || kind == PngChunkKind::ckIEND) return;
      ReadColourChunk(chunks, found);
    }
  } catch (const Exception&) {
  }
}

void Describe(const ColourChunks& found, SourceInfo& info) {
  ColourDescription& colour = info.colour;
  if (found.icc) {
    // A profile with a warning ends the choice: colour stays as it was, even if sRGB or gAMA was
    // found too.
    if (!found.icc->warning.empty()) {
      info.warnings.push_back(found.icc->warning);
      return;
    }
    colour.kind = ColourDescription::Kind::Icc;
    colour.icc = found.icc->icc;
  } else if (found.srgb) {
    colour.kind = ColourDescription::Kind::Srgb;
  } else if (found.gamma != 0 || found.chromaticities) {
    // One of the two chunks is enough, so gamma may be 0 or the chromaticities empty here.
    colour.kind = ColourDescription::Kind::Calibrated;
    colour.gamma = found.gamma;
    colour.chromaticities = found.chromaticities;
  }
}

}  // namespace

void ReadPngColour(Stream& stream, SourceInfo& info) {
  const int64_t start = stream.Position();
  // Relative, as the PNG need not begin at position 0 of the stream.
  stream.Seek(static_cast<int64_t>(PngSignature.size()), SeekOrigin::Current);
  ColourChunks found;
  WalkChunks(stream, found);
  Describe(found, info);
  stream.SetPosition(start);
}

}  // namespace talvik
