#include "tests/support/hostile_pictures.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include <tiffio.h>
#include <webp/mux.h>

#include "tests/support/gif_file_builder.h"
#include "tests/support/png_file_builder.h"

namespace talvik::testing {

namespace {

// TIFF field types (TIFF 6.0); the tags are libtiff's names for them.
constexpr uint16_t kShort = 3;
constexpr uint16_t kLong = 4;
constexpr size_t kHeaderBytes = 8;
constexpr size_t kEntryBytes = 12;

struct TiffEntry {
  uint16_t tag;
  uint16_t type;
  std::vector<uint32_t> values;
};

void Append(Bytes& to, const Bytes& part) { to.insert(to.end(), part.begin(), part.end()); }

// A little-endian TIFF of one image: the header, the pieces of image data
// (at the offsets `offsetsTag` lists, which `pieceOfEntry` maps to pieces),
// then the directory and the arrays it points at.
class TiffWriter {
public:
  // Adds a piece of image data; answers its offset.
  uint32_t AddPiece(const Bytes& piece) {
    const auto offset = static_cast<uint32_t>(kHeaderBytes + data_.size());
    Append(data_, piece);
    if (data_.size() % 2 != 0) data_.push_back(0);
    return offset;
  }

  void Add(uint16_t tag, uint16_t type, std::vector<uint32_t> values) {
    entries_.push_back({tag, type, std::move(values)});
  }

  Bytes Finish() {
    std::sort(entries_.begin(), entries_.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });
    const auto directory = static_cast<uint32_t>(kHeaderBytes + data_.size());
    uint32_t arrays = directory + 2 + static_cast<uint32_t>(entries_.size() * kEntryBytes) + 4;
    Bytes file = Concat({{'I', 'I'}, LE16(42), LE32(directory)});
    Append(file, data_);
    Append(file, LE16(static_cast<uint16_t>(entries_.size())));
    Bytes outOfLine;
    for (const TiffEntry& entry : entries_) {
      const size_t valueBytes = entry.type == kShort ? 2 : 4;
      Append(file, Concat({LE16(entry.tag), LE16(entry.type), LE32(static_cast<uint32_t>(entry.values.size()))}));
      Bytes values;
      for (uint32_t v : entry.values) Append(values, valueBytes == 2 ? LE16(static_cast<uint16_t>(v)) : LE32(v));
      if (values.size() <= 4) {
        values.resize(4, 0);
        Append(file, values);
      } else {
        Append(file, LE32(arrays + static_cast<uint32_t>(outOfLine.size())));
        Append(outOfLine, values);
      }
    }
    Append(file, LE32(0));
    Append(file, outOfLine);
    return file;
  }

private:
  Bytes data_;
  std::vector<TiffEntry> entries_;
};

void AddGreyTags(TiffWriter& tiff, uint32_t width, uint32_t height, uint32_t bits) {
  tiff.Add(TIFFTAG_IMAGEWIDTH, kLong, {width});
  tiff.Add(TIFFTAG_IMAGELENGTH, kLong, {height});
  tiff.Add(TIFFTAG_BITSPERSAMPLE, kShort, {bits});
  tiff.Add(TIFFTAG_COMPRESSION, kShort, {COMPRESSION_ADOBE_DEFLATE});
  tiff.Add(TIFFTAG_PHOTOMETRIC, kShort, {PHOTOMETRIC_MINISBLACK});
  tiff.Add(TIFFTAG_SAMPLESPERPIXEL, kShort, {1});
}

uint32_t PiecesAcross(uint32_t side, uint32_t piece) { return (side + piece - 1) / piece; }

// VP8L bits, least significant first.
class LosslessBits {
public:
  void Put(uint32_t value, int bits) {
    for (int b = 0; b < bits; ++b, ++count_) {
      if (count_ % 8 == 0) bytes_.push_back(0);
      if ((value >> b) & 1u) bytes_.back() |= static_cast<uint8_t>(1u << (count_ % 8));
    }
  }
  // A prefix code of one symbol, which takes no bits in the image data.
  void PutSingleSymbolCode(uint8_t symbol) {
    Put(1, 1);  // a simple code
    Put(0, 1);  // of one symbol
    const bool wide = symbol > 1;
    Put(wide ? 1 : 0, 1);
    Put(symbol, wide ? 8 : 1);
  }
  Bytes Take() { return std::move(bytes_); }

private:
  Bytes bytes_;
  size_t count_ = 0;
};

Bytes RiffChunk(const char* tag, const Bytes& payload) {
  Bytes chunk(tag, tag + 4);
  Append(chunk, LE32(static_cast<uint32_t>(payload.size())));
  Append(chunk, payload);
  if (payload.size() % 2 != 0) chunk.push_back(0);
  return chunk;
}

Bytes RiffWebp(const Bytes& chunks) {
  Bytes file = {'R', 'I', 'F', 'F'};
  Append(file, LE32(static_cast<uint32_t>(chunks.size() + 4)));
  Append(file, {'W', 'E', 'B', 'P'});
  Append(file, chunks);
  return file;
}

// A VP8L bitstream of one opaque grey level in every pixel: no transforms,
// no colour cache, and a code of one symbol for each of the five alphabets,
// so the pixels themselves take no bits at all.
Bytes FlatLosslessBitstream(uint32_t width, uint32_t height) {
  constexpr uint8_t kSignature = 0x2F;
  constexpr int kSideBits = 14;
  LosslessBits bits;
  bits.Put(kSignature, 8);
  bits.Put(width - 1, kSideBits);
  bits.Put(height - 1, kSideBits);
  bits.Put(0, 1);  // alpha is not used
  bits.Put(0, 3);  // version 0
  bits.Put(0, 1);  // no transform
  bits.Put(0, 1);  // no colour cache
  bits.Put(0, 1);  // one set of codes for the whole image
  constexpr uint8_t kLevel = 0x80;
  bits.PutSingleSymbolCode(kLevel);  // green
  bits.PutSingleSymbolCode(kLevel);  // red
  bits.PutSingleSymbolCode(kLevel);  // blue
  bits.PutSingleSymbolCode(0xFF);    // alpha
  bits.PutSingleSymbolCode(0);       // distance
  Bytes stream = bits.Take();
  stream.resize(stream.size() + 4, 0);
  return stream;
}

}  // namespace

Bytes GifDotOnScreen(uint32_t width, uint32_t height) {
  GifFixture fixture;
  fixture.screenWidth = width;
  fixture.screenHeight = height;
  fixture.width = 1;
  fixture.height = 1;
  return fixture.Bytes();
}

Bytes TiffSharedTiles(uint32_t width, uint32_t height, uint32_t tileSide) {
  TiffWriter tiff;
  const Bytes zeros = Zlib(Bytes(size_t{tileSide} * tileSide, 0), 9);
  const uint32_t tile = tiff.AddPiece(zeros);
  const auto tileBytes = static_cast<uint32_t>(zeros.size());
  const uint32_t tiles = PiecesAcross(width, tileSide) * PiecesAcross(height, tileSide);
  AddGreyTags(tiff, width, height, 8);
  tiff.Add(TIFFTAG_TILEWIDTH, kLong, {tileSide});
  tiff.Add(TIFFTAG_TILELENGTH, kLong, {tileSide});
  tiff.Add(TIFFTAG_TILEOFFSETS, kLong, std::vector<uint32_t>(tiles, tile));
  tiff.Add(TIFFTAG_TILEBYTECOUNTS, kLong, std::vector<uint32_t>(tiles, tileBytes));
  return tiff.Finish();
}

Bytes TiffFlatDeflate(uint32_t width, uint32_t height, uint32_t rowsPerStrip) {
  const size_t rowBytes = (size_t{width} + 7) / 8;
  const uint32_t strips = PiecesAcross(height, rowsPerStrip);
  const Bytes full = Zlib(Bytes(rowBytes * rowsPerStrip, 0), 9);
  const Bytes last = Zlib(Bytes(rowBytes * (height - (strips - 1) * rowsPerStrip), 0), 9);
  TiffWriter tiff;
  std::vector<uint32_t> offsets, counts;
  for (uint32_t s = 0; s < strips; ++s) {
    const Bytes& strip = s + 1 == strips ? last : full;
    offsets.push_back(tiff.AddPiece(strip));
    counts.push_back(static_cast<uint32_t>(strip.size()));
  }
  AddGreyTags(tiff, width, height, 1);
  tiff.Add(TIFFTAG_ROWSPERSTRIP, kLong, {rowsPerStrip});
  tiff.Add(TIFFTAG_STRIPOFFSETS, kLong, offsets);
  tiff.Add(TIFFTAG_STRIPBYTECOUNTS, kLong, counts);
  return tiff.Finish();
}

Bytes WebpFlatLossless(uint32_t width, uint32_t height) {
  return RiffWebp(RiffChunk("VP8L", FlatLosslessBitstream(width, height)));
}

Bytes WebpDotOnCanvas(uint32_t width, uint32_t height) {
  const Bytes dot = RiffWebp(RiffChunk("VP8L", FlatLosslessBitstream(1, 1)));
  WebPMux* mux = WebPMuxNew();
  if (mux == nullptr) throw std::runtime_error("libwebpmux could not start");
  WebPMuxFrameInfo frame{};
  frame.bitstream = WebPData{dot.data(), dot.size()};
  frame.duration = 100;
  frame.id = WEBP_CHUNK_ANMF;
  frame.dispose_method = WEBP_MUX_DISPOSE_NONE;
  frame.blend_method = WEBP_MUX_NO_BLEND;
  WebPData assembled;
  WebPDataInit(&assembled);
  const WebPMuxAnimParams loop{0, 0};
  const bool made = WebPMuxPushFrame(mux, &frame, 1) == WEBP_MUX_OK &&
                    WebPMuxSetAnimationParams(mux, &loop) == WEBP_MUX_OK &&
                    WebPMuxSetCanvasSize(mux, static_cast<int>(width), static_cast<int>(height)) == WEBP_MUX_OK &&
                    WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
  WebPMuxDelete(mux);
  if (!made) throw std::runtime_error("libwebpmux could not make the animation");
  Bytes file(assembled.bytes, assembled.bytes + assembled.size);
  WebPDataClear(&assembled);
  return file;
}

}  // namespace talvik::testing
