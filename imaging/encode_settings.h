// What an encoder is asked for besides the pixels: the user's choices and
// what the source hands on. Plain data; each format reads the fields that
// mean something to it and ignores the rest.
#pragma once

#include <vector>

#include "imaging/colour_description.h"
#include "imaging/metadata_block.h"

namespace talvik {

// The quality of lossy results unless another is chosen.
constexpr int kDefaultQuality = 75;
// The effort and PNG level a format chooses itself unless one is given.
constexpr int kFormatsOwnChoice = -1;
constexpr int kMaxEffort = 9;
constexpr int kMaxPngLevel = 9;

// How JPEG's colour samples are shared between neighbouring pixels.
enum class ChromaSubsampling {
  Auto,     // with fewestBytes 4:2:0 below quality 90, 4:4:4 from 90 up; 4:2:0 without
  Sub420,   // halved both ways
  Sub422,   // halved across
  Sub444,   // every pixel its own
};

struct EncodeSettings {
  // Spend work for fewer bytes: thumbnails. JPEG takes optimised Huffman
  // tables, the subsampling above, and one channel for grey rows (and for
  // colour rows whose every pixel is grey); PNG takes a palette or grey at
  // the smallest depth that keeps every pixel, and filters and deflate
  // chosen by the content. Off, encoders write what the window writes.
  bool fewestBytes = false;
  // Lossy formats (JPEG): 1 to 100.
  int quality = kDefaultQuality;
  // JPEG: a progressive file instead of one sequential scan.
  bool progressive = false;
  // JPEG: one grey channel instead of three colour channels.
  bool grayscale = false;
  // JPEG: how colour samples are shared.
  ChromaSubsampling subsampling = ChromaSubsampling::Auto;
  // Formats with lossy and lossless coding (WebP, AVIF): lossless.
  bool lossless = false;
  // How hard the encoder works for fewer bytes, 0 (fastest) to kMaxEffort,
  // mapped onto the format's own scale; kFormatsOwnChoice: its default.
  int effort = kFormatsOwnChoice;
  // PNG: the deflate level, 0 to kMaxPngLevel; kFormatsOwnChoice: chosen
  // by the content.
  int pngLevel = kFormatsOwnChoice;
  // The colour description to embed (an ICC profile); null: none.
  const ColourDescription* profile = nullptr;
  // The metadata blocks to write, where the format carries them; null: none.
  const std::vector<MetadataBlock>* metadata = nullptr;
};

}  // namespace talvik
