/*
 * Reads text, XMP and EXIF chunks into metadata blocks under one size budget per MetadataChunks
 * object. Read picks the parser by chunk kind; the text parsers cut the data up with Fields and
 * inflate compressed text through InflateWithin. A parser answers nothing for data it cannot use,
 * which Read turns into a warning. Keep then has the last word on size, because converted text can
 * be longer than the chunk it came from.
 */
#include "codecs/png/png_metadata_chunks.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "codecs/png/zlib_streams.h"
#include "imaging/exif_block.h"
#include "imaging/text_encoding.h"

namespace talvik::png {

namespace {

constexpr const char* kDamagedWarning = "a damaged metadata chunk was left out";

using Bytes = std::vector<uint8_t>;

// Inflates a zlib stream into at most limit bytes; nothing when the stream
// is damaged, cut short or inflates to more.
std::optional<Bytes> InflateWithin(std::span<const uint8_t> compressed, size_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  z.next_in = const_cast<Bytef*>(compressed.data());  // zlib does not write its input
  z.avail_in = static_cast<uInt>(compressed.size());
  Bytes out;
  int result = Z_OK;
  while (result == Z_OK) {
    // out.size() is at most limit here, so the room is at least 1. With a limit of 100 the first
    // round offers 101 bytes: a text of 100 fits, and a 101st byte shows that there is more.
    const size_t room = std::min(kZlibBlockSize, limit - out.size() + 1);  // one more tells an overflow
    const size_t before = out.size();
    out.resize(before + room);
    // The resize may have moved the buffer, so the output pointer is set anew each round.
    z.next_out = out.data() + before;
    z.avail_out = static_cast<uInt>(room);
    result = inflate(&z, Z_NO_FLUSH);
    out.resize(before + room - z.avail_out);
    // This replaces even Z_STREAM_END, so a stream that ends exactly one byte past the limit is
    // refused too.
    if (out.size() > limit) result = Z_BUF_ERROR;
    if (result == Z_BUF_ERROR && z.avail_in == 0) break;  // cut short
  }
  inflateEnd(&z);
  // Only Z_STREAM_END means that the whole stream was read and its checksum matched; a stream that
  // asks for a preset dictionary also fails here.
  if (result != Z_STREAM_END) return std::nullopt;
  return out;
}

// A chunk's data split at its NUL separators.
class Fields {
public:
  explicit Fields(std::span<const uint8_t> data) : data_(data) {}

  // The bytes up to the next NUL, which is passed; nothing without one.
  std::optional<std::span<const uint8_t>> UpToNul() {
    const auto nul = std::find(data_.begin() + static_cast<std::ptrdiff_t>(at_), data_.end(), uint8_t{0});
    if (nul == data_.end()) return std::nullopt;
    const auto end = static_cast<size_t>(nul - data_.begin());
    const std::span<const uint8_t> field = data_.subspan(at_, end - at_);
    at_ = end + 1;
    return field;
  }
  std::optional<uint8_t> Byte() {
    if (at_ >= data_.size()) return std::nullopt;
    return data_[at_++];
  }
  std::span<const uint8_t> Rest() const { return data_.subspan(at_); }

private:
  std::span<const uint8_t> data_;
  // Never passes data_.size(): it moves only past a byte that was found, so Rest() may be empty
  // but stays in range.
  size_t at_ = 0;
};

std::optional<std::span<const uint8_t>> Keyword(Fields& fields) {
  const auto keyword = fields.UpToNul();
  if (!keyword || keyword->empty() || keyword->size() > kMaxTextKeywordBytes) return std::nullopt;
  return keyword;
}

MetadataBlock TextBlock(std::span<const uint8_t> latin1Keyword, Bytes utf8Text) {
  MetadataBlock block;
  block.kind = MetadataBlock::Kind::Text;
  const Bytes keyword = Latin1ToUtf8(latin1Keyword);
  block.keyword.assign(keyword.begin(), keyword.end());
  block.bytes = std::move(utf8Text);
  return block;
}

std::optional<MetadataBlock> ParseText(std::span<const uint8_t> data) {
  Fields fields(data);
  const auto keyword = Keyword(fields);
  if (!keyword) return std::nullopt;
  return TextBlock(*keyword, Latin1ToUtf8(fields.Rest()));
}

std::optional<MetadataBlock> ParseCompressedText(std::span<const uint8_t> data, size_t limit) {
  Fields fields(data);
  const auto keyword = Keyword(fields);
  // A missing method byte compares unequal as well, so data that ends after the keyword is refused
  // here.
  if (!keyword || fields.Byte() != kTextDeflateMethod) return std::nullopt;
  std::optional<Bytes> text = InflateWithin(fields.Rest(), limit);
  if (!text) return std::nullopt;
  return TextBlock(*keyword, Latin1ToUtf8(*text));
}

std::optional<MetadataBlock> ParseInternationalText(std::span<const uint8_t> data, size_t limit) {
  Fields fields(data);
  const auto keyword = Keyword(fields);
  const std::optional<uint8_t> compressed = fields.Byte();
  const std::optional<uint8_t> method = fields.Byte();
  // The two UpToNul calls pass over the language tag and the translated keyword, and must come
  // after both byte reads because every call moves the position.
  if (!keyword || !compressed || !method || !fields.UpToNul() || !fields.UpToNul()) return std::nullopt;
  std::optional<Bytes> text;
  // The method counts only when the flag is not 0; a flagged text with another method leaves text
  // unset and is refused.
  if (*compressed == 0)
    text = Bytes(fields.Rest().begin(), fields.Rest().end());
  else if (*method == kTextDeflateMethod)
    text = InflateWithin(fields.Rest(), limit);
  if (!text) return std::nullopt;
  const std::string_view name(reinterpret_cast<const char*>(keyword->data()), keyword->size());
  // An XMP packet keeps its bytes as they are, without a keyword or the UTF-8 conversion.
  if (name == kXmpTextKeyword) return MetadataBlock{MetadataBlock::Kind::Xmp, {}, std::move(*text)};
  return TextBlock(*keyword, AsUtf8(*text));
}

}  // namespace

bool MetadataChunks::Read(PngChunkReader& chunks, SourceInfo& info) {
  const PngChunkKind kind = chunks.Current().Kind;
  const bool exif = chunks.Current().Code == kExifChunkCode;
  if (!exif && kind != PngChunkKind::cktEXt && kind != PngChunkKind::ckzTXt && kind != PngChunkKind::ckiTXt) return false;
  // Keep never lets keptBytes_ pass the maximum, so this cannot wrap.
  const size_t room = kMaxSourceMetadataBytes - keptBytes_;
  const uint32_t length = chunks.Current().Length;
  // Checked before allocating, so a huge declared length costs no memory. The data stays unread,
  // yet the answer is true because the chunk was recognised.
  if (length > room) {
    Warn(info, kMetadataPastLimitWarning);
    return true;
  }
  Bytes data(length);
  chunks.Read(data.data(), data.size());
  std::optional<MetadataBlock> block;
  if (exif) {
    // The orientation must be read before data is moved into the block. It is taken even if Keep
    // then refuses the block, but an eXIf chunk turned away above for its length does not count as
    // the first.
    if (!exifSeen_) info.orientation = ExifBlockOrientation(data);
    exifSeen_ = true;
    block = MetadataBlock{MetadataBlock::Kind::Exif, {}, std::move(data)};
  } else if (kind == PngChunkKind::cktEXt) {
    block = ParseText(data);
  } else if (kind == PngChunkKind::ckzTXt) {
    block = ParseCompressedText(data, room);
  } else {
    block = ParseInternationalText(data, room);
  }
  if (block)
    Keep(info, std::move(*block));
  else
    Warn(info, kDamagedWarning);
  return true;
}

// Counts the converted sizes, keyword included: a Latin-1 character from 0x80 up takes two bytes
// in UTF-8, so 60 such bytes become 120 and may no longer fit.
void MetadataChunks::Keep(SourceInfo& info, MetadataBlock block) {
  const size_t size = block.bytes.size() + block.keyword.size();
  if (size > kMaxSourceMetadataBytes - keptBytes_) {
    Warn(info, kMetadataPastLimitWarning);
    return;
  }
  keptBytes_ += size;
  info.metadata.push_back(std::move(block));
}

void MetadataChunks::Warn(SourceInfo& info, const char* text) {
  // Compares addresses, not text, so callers must pass kDamagedWarning itself; any other pointer
  // uses the left-out flag. Each flag lets one warning through, however many chunks fail.
  bool& warned = text == kDamagedWarning ? damagedWarned_ : leftOutWarned_;
  if (!warned) info.warnings.emplace_back(text);
  warned = true;
}

}  // namespace talvik::png
