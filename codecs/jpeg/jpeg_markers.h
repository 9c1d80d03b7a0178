// The colour profile and the metadata of a JPEG file, kept while the
// library reads its markers in its one pass over the file: APP2 markers of
// ICC pieces (jpeg_icc_pieces.h), APP1 markers of EXIF data ("Exif\0\0" and
// a TIFF header) and of XMP (the XMP namespace and the packet), and COM
// comments. Each marker goes through a processor of our own that reads it
// into one marker-sized buffer and keeps what the road hands on, up to
// kMaxSourceMetadataBytes of metadata in all; other APP1 and APP2 markers
// are skipped without being held.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/jpeg/jpeg_constants.h"
#include "codecs/jpeg/jpeg_icc_pieces.h"
#include "codecs/jpeg/jpeg_library.h"
#include "imaging/metadata_block.h"

namespace talvik {

// What an APP1 marker of XMP data starts with, before the packet.
inline constexpr std::array<uint8_t, 29> kJpegXmpPrefix{'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.',
                                                        'a', 'd', 'o', 'b', 'e', '.', 'c', 'o', 'm', '/',
                                                        'x', 'a', 'p', '/', '1', '.', '0', '/', 0};

struct JpegMarkerCapture {
  std::array<uint8_t, kMaxJpegMarkerPayload> marker{};
  // The ICC pieces, in file order, up to the first scan.
  JpegIccPieces icc;
  // The blocks kept, in file order: the first EXIF and the first XMP
  // marker's, and every comment (as UTF-8; read as Latin-1 when it is not).
  std::vector<MetadataBlock> blocks;
  size_t keptBytes = 0;
  bool exifKept = false;
  bool xmpKept = false;
  // Blocks were left out: past kMaxSourceMetadataBytes, or out of memory.
  bool leftOut = false;
  // Set once the header is read: markers between the scans of a
  // progressive file are read past, not kept.
  bool closed = false;
};

// Makes the library hand APP1, APP2 and COM markers to the processors,
// which fill capture. capture must outlive the decompression; it is the
// object's client_data.
void CaptureJpegMarkers(jpeg_decompress_struct& info, JpegMarkerCapture& capture);

}  // namespace talvik
