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

struct EncodeSettings {
  // Lossy formats (JPEG): 1 to 100.
  int quality = kDefaultQuality;
  // JPEG: a progressive file instead of one sequential scan.
  bool progressive = false;
  // JPEG: one grey channel instead of three colour channels.
  bool grayscale = false;
  // The colour description to embed (an ICC profile); null: none. Output
  // options (chroma subsampling, PNG palette and compression level, effort)
  // join this record as fields of their own.
  const ColourDescription* profile = nullptr;
  // The metadata blocks to write, where the format carries them; null: none.
  const std::vector<MetadataBlock>* metadata = nullptr;
};

}  // namespace talvik
