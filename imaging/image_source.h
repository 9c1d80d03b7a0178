// A decoded picture handed out row by row: the seam between a format's
// reader and the roads that resample, turn and encode. A format that can
// stream (JPEG, PNG that is not interlaced) decodes each row when it is read;
// one that cannot is decoded whole first and read from its raster
// (RasterImageSource). Formats are opened through their description's
// openSource (codecs/format_description.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/colour_description.h"
#include "imaging/metadata_block.h"
#include "imaging/row_source.h"

namespace talvik {

// What a source knows besides its pixels. Filled when the source is opened,
// before its first row; `warnings` may grow while rows are read.
struct SourceInfo {
  // The EXIF or TIFF orientation (1 to 8, see imaging/orientation.h) that is
  // still to be applied to the rows. A reader that applies its format's own
  // rotation and mirroring itself leaves 1 here.
  int orientation = 1;
  // The reader has already turned the rows by the file's own rotation and
  // mirroring (HEIF's), so any orientation the metadata blocks still state
  // is stale: their result must say 1, as after a turn of our own.
  bool turnedByReader = false;
  // What the samples' numbers mean; the colour step reads it.
  ColourDescription colour;
  // Blocks to hand on to the result's encoder, in file order.
  std::vector<MetadataBlock> metadata;
  // Repairs the decoder made and what it left out, in the user's words.
  std::vector<std::string> warnings;
};

// Puts what a reader found about the colours before the source was made
// (its description and the warnings about it) into the source's info.
void TakeColour(SourceInfo&& found, SourceInfo& info);

class ImageSource : public RowSource {
public:
  // The image's size as stored, before any shrinking while decoding (and
  // before the orientation is applied).
  virtual uint32_t StoredWidth() const = 0;
  virtual uint32_t StoredHeight() const = 0;

  // Lets the decoder give a smaller image that still has at least
  // minWidth x minHeight pixels: JPEG's 1/2, 1/4 and 1/8 scales, a format's
  // own scaling, a stored thumbnail. Layout() tells the size the rows then
  // have. Only before the first row. The default keeps the stored size.
  virtual void ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight);

  // How the source holds its picture, for the memory its reader needs:
  // decoded whole into a raster before the first row (a format or file that
  // cannot stream), or absorbed whole into the decoder's own buffers (a
  // progressive JPEG file's coefficients). Both false for a source that
  // keeps only a few rows.
  virtual bool DecodesWhole() const { return false; }
  virtual bool AbsorbsWhole() const { return false; }
  // What a source that streams keeps whole beside its rows, in bytes, as
  // far as the size chosen so far tells: an interlaced frame's indices, a
  // lossless picture the decoding library holds, an animation's canvases.
  // The memory estimate counts it; 0 for a source that keeps a few rows.
  virtual uint64_t HeldBytes() const { return 0; }
  // Whether the file may hold more frames than the first, which its
  // format's openFrames reads (codecs/format_description.h).
  virtual bool MayHoldFrames() const { return false; }

  // Lets the decoder use up to `helpers` threads of its own besides the
  // caller's (cores the run leaves idle), for the same rows. Only before
  // the first row. The default uses none.
  virtual void UseThreads(unsigned helpers);
  // What the decoder holds for each thread UseThreads lets it use; 0 for
  // a decoder that uses none (at the size chosen so far).
  virtual uint64_t BytesPerThread() const { return 0; }

  // Asks a source of cyan, magenta, yellow and black pixels to hand them as
  // they are, 4 channels of 8 bits (0 no ink, 255 full ink), instead of
  // turning them into red, green and blue itself; answers whether its rows
  // are such ink from now on (Layout() then tells 4 channels, which are not
  // RGBA). Only the colour step asks, and converts them; only before the
  // first row. The default has no ink to hand.
  virtual bool HandInkRows() { return false; }

  SourceInfo& Info() { return info_; }
  const SourceInfo& Info() const { return info_; }

private:
  SourceInfo info_;
};

}  // namespace talvik
