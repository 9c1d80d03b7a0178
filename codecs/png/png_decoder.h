// The one chunk walk of every PNG read, behind the row decoder (thumbnails)
// and the whole-image reader (the window's pictures): the signature and the
// header; the chunks before the image data (the palette and transparency,
// and for the row decoder the colour description and the metadata); the
// image data, inflated and unfiltered a row at a time as its IDAT chunks
// pass, the chunks between them checked on the way; and the chunks after it
// up to IEND. Each chunk is read once and its CRC checked; only the zlib
// state, two file rows and the read and skip blocks are held.
//
// IDAT chunks are concatenated in file order, whatever stands between them:
// the image data stream reads from the first of them on (from IEND, where it
// ends at once, when there is none). A second header and unknown critical
// chunks fail there as anywhere; other ancillary chunks are skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "codecs/png/png_chunk_reader.h"
#include "codecs/png/png_chunks.h"
#include "codecs/png/png_constants.h"
#include "codecs/png/png_metadata_chunks.h"
#include "codecs/png/zlib_streams.h"
#include "imaging/image_source.h"
#include "imaging/palette.h"
#include "imaging/stream.h"

namespace talvik {

class PngDecoder {
public:
  // Reads from the stream's position, the start of the file, which must
  // outlive the decoder (ReadHeader comes first).
  explicit PngDecoder(Stream& stream);
  // Reads from the stream's position just after the header chunk, which the
  // format check already read.
  PngDecoder(Stream& stream, const PngHeader& header);
  ~PngDecoder();
  PngDecoder(const PngDecoder&) = delete;
  PngDecoder& operator=(const PngDecoder&) = delete;

  // The signature and the header chunk: false when the stream does not
  // start like a PNG file or the header is one the format check refuses
  // (IsReadableHeader). Raises the chunk reader's failures.
  bool ReadHeader();
  const PngHeader& Header() const { return header_; }
  bool Interlaced() const { return header_.InterlaceMethod == kInterlaceAdam7; }
  // The stream's size, asked once.
  int64_t StreamSize() { return chunks_.StreamSize(); }

  // Walks the chunks up to the head of the first IDAT chunk (or of IEND):
  // PLTE and tRNS go into the palette and Colors(); with info, the colour
  // description and the metadata go into it, the colour's warnings first.
  void ReadChunksBeforeImageData(Palette& palette, SourceInfo* info);
  const png::ColorChunks& Colors() const { return colors_; }

  // Starts inflating the image data at the first IDAT chunk. With a
  // palette, PLTE and tRNS chunks met from there up to IEND go into it and
  // Colors(), for a reader to whom they count wherever they stand before
  // IEND; without one they are skipped, as rows already handed out cannot
  // change.
  void StartImageData(Palette* lateColours);
  // Whether a PLTE or tRNS chunk counted after StartImageData.
  bool ColoursChangedLate() const { return coloursChangedLate_; }
  // Inflates from the first IDAT chunk again, for a second decode.
  void RestartImageData();

  // Starts a pass of rows of rowBytes bytes (without the filter byte); the
  // row above the first is all zero.
  void BeginPass(size_t rowBytes);
  // Inflates the next row of the pass and undoes its filter. What the zlib
  // stream no longer holds reads as zero; a filter type above 4 raises
  // PNGImageException. The row stays valid until the next call.
  const uint8_t* NextRow();
  // Gives the row buffers back.
  void ReleaseRows();

  // Walks the rest of the file up to and including IEND.
  void ReadChunksToEnd();
  // Where the walk stands: after IEND once it is read.
  int64_t Position() { return chunks_.Position(); }
  // Whether the last failure came from a chunk (its frame, CRC or the
  // rules), rather than from the image data's inflation or rows.
  bool WalkFailed() const { return walkFailed_; }

private:
  class ImageData;

  std::span<const uint8_t> CheckedChunkData();
  // A chunk that is neither image data nor kept as colour or metadata: its
  // CRC, then the rules, and PLTE and tRNS into the palette where there is
  // one (where the colours count).
  void PassChunk(Palette* palette);
  // The chunks between the IDAT chunks and after them.
  void PassChunkAfterImageData();

  PngChunkReader chunks_;
  PngHeader header_;
  png::ColorChunks colors_;
  png::ColourSpaceChunks colourSpace_;
  png::MetadataChunks metadata_;
  int64_t firstImageData_ = -1;
  Palette* lateColours_ = nullptr;
  bool coloursChangedLate_ = false;
  bool walkFailed_ = false;
  std::unique_ptr<ImageData> imageData_;
  std::unique_ptr<DecompressionStream> inflater_;
  // Byte 0 of a row buffer holds the row's filter type.
  std::vector<uint8_t> current_;
  std::vector<uint8_t> previous_;
  size_t pixelBytes_ = 1;
};

}  // namespace talvik
