/*
 * Picks the profile and metadata blocks worth writing, wraps the encoded file in a mux, sets one
 * chunk for each block found and assembles a new file. A null pointer stands for an absent block
 * throughout, and when all three are null the file is returned without a mux being made.
 */
#include "codecs/webp/webp_metadata_mux.h"

#include <memory>

#include "codecs/webp/webp_api.h"

#include "codecs/webp/webp_status.h"

namespace talvik {

namespace {

struct MuxRelease {
  void operator()(WebPMux* mux) const { Webp().WebPMuxDelete(mux); }
};

// Empty blocks are passed over, so a later filled block of the same kind is still found. The
// pointer refers into the settings' metadata.
const std::vector<uint8_t>* FirstBlock(const EncodeSettings& settings, MetadataBlock::Kind kind) {
  if (settings.metadata == nullptr) return nullptr;
  for (const MetadataBlock& block : *settings.metadata)
    if (block.kind == kind && !block.bytes.empty()) return &block.bytes;
  return nullptr;
}

const std::vector<uint8_t>* Profile(const EncodeSettings& settings) {
  const ColourDescription* profile = settings.profile;
  if (profile == nullptr || profile->kind != ColourDescription::Kind::Icc || profile->icc.empty()) return nullptr;
  return &profile->icc;
}

void SetChunk(WebPMux* mux, const char* tag, const std::vector<uint8_t>* bytes) {
  if (bytes == nullptr) return;
  const WebPData data{bytes->data(), bytes->size()};
  if (Webp().WebPMuxSetChunk(mux, tag, &data, 1) != WEBP_MUX_OK) RaiseWebpEncoderError(VP8_ENC_ERROR_OUT_OF_MEMORY);
}

}  // namespace

std::vector<uint8_t> WithMetadataChunks(std::vector<uint8_t> file, const EncodeSettings& settings) {
  const std::vector<uint8_t>* icc = Profile(settings);
  const std::vector<uint8_t>* exif = FirstBlock(settings, MetadataBlock::Kind::Exif);
  const std::vector<uint8_t>* xmp = FirstBlock(settings, MetadataBlock::Kind::Xmp);
  if (icc == nullptr && exif == nullptr && xmp == nullptr) return file;

  const WebPData image{file.data(), file.size()};
  // The 0 lets the mux refer to the file's bytes instead of copying them, so file must stay
  // unchanged until the assembly is done.
  const std::unique_ptr<WebPMux, MuxRelease> mux(Webp().MuxCreate(&image, 0));
  if (!mux) RaiseWebpEncoderError(VP8_ENC_ERROR_OUT_OF_MEMORY);
  SetChunk(mux.get(), "ICCP", icc);
  SetChunk(mux.get(), "EXIF", exif);
  // Chunk tags are four characters long, hence the trailing space.
  SetChunk(mux.get(), "XMP ", xmp);
  WebPData assembled;
  WebPDataInit(&assembled);
  if (Webp().WebPMuxAssemble(mux.get(), &assembled) != WEBP_MUX_OK) RaiseWebpEncoderError(VP8_ENC_ERROR_OUT_OF_MEMORY);
  std::vector<uint8_t> result(assembled.bytes, assembled.bytes + assembled.size);
  Webp().DataClear(&assembled);
  return result;
}

}  // namespace talvik
