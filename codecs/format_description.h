// One description per image file format: what the format is called, how its
// files are recognised and named, and what its codec can do. Every caller
// above the codecs asks these questions instead of knowing formats by name
// or casting to a codec's classes; the registry (codecs/format_registry.h)
// lists the descriptions of the formats this build has. A new format is a
// folder under codecs/ that defines one description and adds it to the
// registry's list. The whole-file codec behind the window's pictures of a
// format stands apart from this (picture_codec.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/encode_settings.h"
#include "imaging/frame_source.h"
#include "imaging/image_source.h"
#include "imaging/row_encoder.h"
#include "imaging/stream.h"

namespace talvik {

// The kinds of metadata a format's files can hold; the metadata step hands
// a source's blocks on only to a format that can hold them.
struct MetadataKinds {
  bool exif = false;
  bool xmp = false;
  bool icc = false;
  bool text = false;     // PNG text chunks
  bool comment = false;  // JPEG COM markers
  // Whether one block fits what the format holds it in (a JPEG marker
  // holds at most 65,533 bytes); null: every block fits.
  bool (*holds)(const MetadataBlock& block) = nullptr;
};

// What a format's files may be. With the memory budget
// (imaging/size_limits.h) these tell the largest file each road accepts.
struct FormatLimits {
  // Results: the largest sides the format can hold, or its readers take, and
  // the most pixels (a format whose header records the file's size, or whose
  // readers count pixels; 0: no such limit). A larger result is refused
  // before the source is decoded.
  uint64_t maxWidth = 0;
  uint64_t maxHeight = 0;
  uint64_t maxPixels = 0;
  // Sources read row by row (thumbnail mode, where no raster holds the
  // image): the longest side the decoder takes (0: the format's files are
  // decoded whole and keep the raster limit), and the most it decodes for
  // each byte of the file (pixels, or bytes of rows where the format's unit
  // says so): a file that declares more than its bytes can hold would be
  // read mostly as filled-in data, so it keeps the raster limit, which
  // bounds its reading time (0: no such rule is stated here).
  uint64_t maxStreamedSide = 0;
  uint64_t maxDeclaredPerFileByte = 0;
  enum class DeclaredUnit { Pixels, RowBytes } declaredUnit = DeclaredUnit::Pixels;
};

// The encoding settings a format's encoder takes (EncodeSettings), for the
// options that offer them.
struct EncoderSettingsTaken {
  bool quality = false;
  bool lossless = false;
  bool effort = false;
  // What --effort means for the format, in the user's words; empty for none.
  std::string_view effortMeaning;
};

struct FormatDescription {
  // The name shown to users and used by FormatNamed: "BMP", "JPEG", "PNG".
  std::string_view name;
  // The file extensions, in lower case without the dot; the first is the
  // one results are written with.
  std::vector<std::string_view> extensions;

  // Recognising a file by its first bytes: matchesHead is given the file's
  // first headBytes bytes, or fewer when the file is shorter.
  size_t headBytes = 0;
  bool (*matchesHead)(std::span<const uint8_t> head) = nullptr;

  // Opens the stream at its position as a source of rows: streamed where
  // the format and the file allow it, decoded whole otherwise. The stream
  // must outlive the source. Raises the reader's exceptions for a file it
  // refuses. Null when the format cannot be read.
  std::unique_ptr<ImageSource> (*openSource)(Stream& stream) = nullptr;
  // The scales 1/n the decoder can shrink by while decoding
  // (ImageSource::ShrinkWhileDecoding): {1, 2, 4, 8} for JPEG; empty when
  // it decodes at the stored size only.
  std::vector<unsigned> shrinkDenominators;
  // How many times the result's sides a decode at 1 / denominator must
  // still hold, so that the result's filter, not the decoder's own shrinking
  // (JPEG's reduced transforms, which alias fine detail), decides what the
  // result shows; measured for the decoder. Null for a decoder that shrinks
  // to any size by its own filtering: the road keeps a margin of its own.
  double (*shrinkMargin)(unsigned denominator) = nullptr;

  // Opens the stream, at the file's start, as an animation: its frames one
  // after another (imaging/frame_source.h). Null for formats without
  // animations.
  std::unique_ptr<FrameSource> (*openFrames)(Stream& stream) = nullptr;
  // A new encoder of an animation for one file; null where the format
  // holds no frames (or we do not write them).
  std::unique_ptr<FrameEncoder> (*createFrameEncoder)(const EncodeSettings& settings) = nullptr;

  // A new encoder for one file. Null when the format cannot be written.
  std::unique_ptr<RowEncoder> (*createEncoder)(const EncodeSettings& settings) = nullptr;
  // What the encoder holds per pixel of a result, beside the file's bytes,
  // when it writes the fewest bytes (EncodeSettings::fewestBytes): rows
  // gathered before the header, a codec's copy of the image.
  uint64_t fewestBytesPixelBytes = 0;
  // Whether the encoder keeps an alpha channel; results for a format that
  // keeps none are composited over black before they are encoded.
  bool keepsAlpha = false;
  // Whether the encoder takes 16-bit samples (EncoderInput); results of
  // other formats are narrowed to 8 bits.
  bool keepsDeepSamples = false;
  // The settings the encoder takes besides the rows.
  EncoderSettingsTaken takes;

  FormatLimits limits;

  // The metadata this format's files can hold.
  MetadataKinds carries;

  bool CanRead() const { return openSource != nullptr; }
  bool CanWrite() const { return createEncoder != nullptr; }
};

}  // namespace talvik
