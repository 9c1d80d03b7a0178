/*
 * Writes metadata blocks to a stream as PNG chunks, in the order given. Each block first passes
 * PngHoldsBlock, then its kind picks the chunk, and EmitData hands the finished bytes to the chunk
 * writer. Blocks that cannot be written are skipped without an error.
 */
#include "codecs/png/png_metadata_writer.h"

#include <optional>
#include <string_view>

#include "codecs/png/png_chunk_writer.h"
#include "codecs/png/png_constants.h"
#include "imaging/text_encoding.h"

namespace talvik {

namespace {

// The keyword and the fields around a text take less than this margin of
// a chunk's length.
constexpr uint64_t kTextFieldsMargin = 256;
constexpr uint8_t kSeparator = 0;
constexpr uint8_t kUncompressed = 0;

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// The length is taken before data is moved into the chunk; its cast to 32 bits relies on the size
// check in PngHoldsBlock.
void EmitData(Stream& stream, const PngChunkCode& code, PngChunkKind kind, Bytes data) {
  PngChunk chunk;
  chunk.Code = code;
  chunk.Kind = kind;
  chunk.Length = static_cast<uint32_t>(data.size());
  chunk.Data = std::move(data);
  EmitChunk(stream, chunk);
}

// iTXt data: keyword, uncompressed, no language, no translated keyword.
Bytes InternationalText(std::span<const uint8_t> keyword, std::span<const uint8_t> text) {
  Bytes data(keyword.begin(), keyword.end());
  // Five bytes: the zero ending the keyword, the compression flag, the method, and one zero each
  // to end the empty language tag and translated keyword.
  data.insert(data.end(), {kSeparator, kUncompressed, kTextDeflateMethod, kSeparator, kSeparator});
  Append(data, text);
  return data;
}

void EmitText(Stream& stream, const MetadataBlock& block) {
  const std::optional<Bytes> keyword =
      Utf8ToLatin1({reinterpret_cast<const uint8_t*>(block.keyword.data()), block.keyword.size()});
  // Counted after conversion, so an accented letter of two UTF-8 bytes counts as one.
  if (!keyword || keyword->empty() || keyword->size() > kMaxTextKeywordBytes) return;
  const std::optional<Bytes> latin1 = Utf8ToLatin1(block.bytes);
  if (!latin1) {
    // The text has no Latin-1 form, so its original bytes go out unchanged; the keyword is Latin-1
    // in both chunk types.
    EmitData(stream, PngChunkNames[static_cast<size_t>(PngChunkKind::ckiTXt)], PngChunkKind::ckiTXt, InternationalText(*keyword, block.bytes));
    return;
  }
  Bytes data = *keyword;
  data.push_back(kSeparator);
  Append(data, *latin1);
  EmitData(stream, PngChunkNames[static_cast<size_t>(PngChunkKind::cktEXt)], PngChunkKind::cktEXt, std::move(data));
}

}  // namespace

// The sum is made in 64 bits so that it cannot wrap where size_t has 32.
bool PngHoldsBlock(const MetadataBlock& block) {
  return block.kind != MetadataBlock::Kind::Comment &&
         uint64_t{block.bytes.size()} + block.keyword.size() <= kMaxChunkLength - kTextFieldsMargin;
}

void EmitMetadataChunks(Stream& stream, const std::vector<MetadataBlock>& blocks) {
  const std::span<const uint8_t> xmpKeyword(reinterpret_cast<const uint8_t*>(kXmpTextKeyword.data()), kXmpTextKeyword.size());
  for (const MetadataBlock& block : blocks) {
    if (!PngHoldsBlock(block)) continue;
    switch (block.kind) {
      case MetadataBlock::Kind::Exif:
        // The kind is ckUnknown, so the code passed beside it is what names the chunk.
        EmitData(stream, kExifChunkCode, PngChunkKind::ckUnknown, block.bytes);
        break;
      case MetadataBlock::Kind::Xmp:
        EmitData(stream, PngChunkNames[static_cast<size_t>(PngChunkKind::ckiTXt)], PngChunkKind::ckiTXt, InternationalText(xmpKeyword, block.bytes));
        break;
      case MetadataBlock::Kind::Text:
        EmitText(stream, block);
        break;
      // PngHoldsBlock has already refused comments; the case only completes the switch.
      case MetadataBlock::Kind::Comment:
        break;
    }
  }
}

}  // namespace talvik
