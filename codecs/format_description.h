// One description per image file format: what the format is called, how its
// files are recognised and named, and what its codec can do. Every caller
// above the codecs asks these questions instead of knowing formats by name
// or casting to a codec's classes; the registry (codecs/format_registry.h)
// lists the descriptions of the formats this build has. A new format is a
// folder under codecs/ that defines one description and adds it to the
// registry's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/encode_settings.h"
#include "imaging/image_source.h"
#include "imaging/raster_image.h"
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

  // A new encoder for one file. Null when the format cannot be written.
  std::unique_ptr<RowEncoder> (*createEncoder)(const EncodeSettings& settings) = nullptr;
  // What the encoder holds per pixel of a result, beside the file's bytes,
  // when it writes the fewest bytes (EncodeSettings::fewestBytes): rows
  // gathered before the header, a codec's copy of the image.
  uint64_t fewestBytesPixelBytes = 0;
  // Whether the encoder keeps an alpha channel; results for a format that
  // keeps none are composited over black before they are encoded.
  bool keepsAlpha = false;
  // The largest sides the format can hold, or its readers take, and the
  // most pixels (a format whose header records the file's size, or whose
  // readers count pixels; 0: no such limit). Results past them are refused
  // before any work.
  uint64_t maxWidth = 0;
  uint64_t maxHeight = 0;
  uint64_t maxPixels = 0;

  // The metadata this format's files can hold.
  MetadataKinds carries;

  // The whole-file codec behind the window's picture class of the format
  // (platform/picture_classes.h); null for a format the window does not
  // open. readPicture decodes the whole stream, from its position, into the
  // raster: in a layout of its choice that keeps what the file holds, or in
  // the layout the raster has where the format's class gives it one (JPEG:
  // the screen's); `written` receives the settings the file tells it was
  // written with (JPEG: progressive and grey), `warnings` the repairs the
  // decoder made, in the user's words (JPEG: data that ends early).
  // writePicture replaces the stream's content with the raster encoded in
  // its own layout.
  void (*readPicture)(Stream& stream, RasterImage& raster, EncodeSettings& written,
                      std::vector<std::string>& warnings) = nullptr;
  void (*writePicture)(Stream& stream, RasterImage& raster, const EncodeSettings& settings) = nullptr;

  bool CanRead() const { return openSource != nullptr; }
  bool CanWrite() const { return createEncoder != nullptr; }
};

}  // namespace talvik
