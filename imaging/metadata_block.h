// A block of metadata as the file carried it, handed from a source to the
// encoder of its result. The bytes are the file's and as hostile as its
// pixels: whoever reads inside them checks every offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/size_limits.h"

namespace talvik {

// Said when blocks past kMaxSourceMetadataBytes are left out.
inline constexpr const char* kMetadataPastLimitWarning = "metadata beyond 4 MiB was left out";

struct MetadataBlock {
  enum class Kind {
    Exif,     // from the TIFF header on, without JPEG's "Exif\0\0" prefix
    Xmp,      // the XML packet
    Comment,  // a JPEG COM marker's or GIF comment's text
    Text,     // a PNG text chunk: `keyword` and its text
  };

  Kind kind = Kind::Exif;
  std::string keyword;         // Kind::Text only
  std::vector<uint8_t> bytes;  // Comment and Text: the text in UTF-8
};

}  // namespace talvik
