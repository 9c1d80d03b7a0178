/*
 * Walks the source's metadata blocks once, in their order, and copies, changes, converts or drops
 * each. An optional still empty after the switch means the block is dropped; a filled one must
 * then pass the format's own test before it moves into the result. EXIF is mended on a copy, XMP
 * is searched and edited as raw bytes without an XML parser, and text may change its kind. The
 * source's info stays as it was read.
 */
#include "road/metadata_handover.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "imaging/exif_block.h"

namespace talvik {

namespace {

using Kind = MetadataBlock::Kind;

constexpr std::string_view kXmpOrientationName = "tiff:Orientation";
constexpr std::string_view kCommentKeyword = "Comment";
constexpr std::string_view kKeywordSeparator = ": ";
constexpr uint8_t kUpright = '1';

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Exif: return "EXIF";
    case Kind::Xmp: return "XMP";
    case Kind::Comment: return "comment";
    case Kind::Text: return "text";
  }
  return "metadata";
}

bool IsSpace(uint8_t c) { return std::isspace(c) != 0; }

size_t SkipSpaces(const std::vector<uint8_t>& text, size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  return at;
}

// Where the value after the name at `at` starts and ends: `="N"`, `='N'`
// or `>N<`, spaces allowed around; nothing for another form.
std::optional<std::pair<size_t, size_t>> ValueAfterName(const std::vector<uint8_t>& text, size_t at) {
  at = SkipSpaces(text, at);
  if (at >= text.size()) return std::nullopt;
  uint8_t close;
  if (text[at] == '=') {
    at = SkipSpaces(text, at + 1);
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
    close = text[at];
  } else if (text[at] == '>') {
    close = '<';
  } else {
    return std::nullopt;
  }
  // With tiff:Orientation="6" at the start of the text, the quote is at 17, so the result is 18
  // and 19: the end is one past the value.
  const size_t start = at + 1;
  const auto end = std::find(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), close);
  if (end == text.end()) return std::nullopt;
  return std::make_pair(start, static_cast<size_t>(end - text.begin()));
}

// Text handed to a format of comments or of text chunks; nothing for one
// that holds neither.
std::optional<MetadataBlock> TextFor(const MetadataBlock& block, const MetadataKinds& carries) {
  if (block.kind == Kind::Comment) {
    if (carries.comment) return block;
    if (!carries.text) return std::nullopt;
    return MetadataBlock{Kind::Text, std::string(kCommentKeyword), block.bytes};
  }
  if (carries.text) return block;
  if (!carries.comment) return std::nullopt;
  // The keyword Author with the bytes Ann becomes the comment "Author: Ann"; the bytes are joined
  // as they are, with no change of encoding.
  MetadataBlock comment{Kind::Comment, {}, {}};
  comment.bytes.assign(block.keyword.begin(), block.keyword.end());
  comment.bytes.insert(comment.bytes.end(), kKeywordSeparator.begin(), kKeywordSeparator.end());
  comment.bytes.insert(comment.bytes.end(), block.bytes.begin(), block.bytes.end());
  return comment;
}

}  // namespace

std::vector<uint8_t> XmpWithOrientationReset(const std::vector<uint8_t>& packet) {
  std::vector<uint8_t> out = packet;
  const std::string_view name = kXmpOrientationName;
  size_t from = 0;
  for (;;) {
    const auto found = std::search(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(), name.begin(), name.end());
    if (found == out.end()) return out;
    const auto at = static_cast<size_t>(found - out.begin());
    // Stepping past the name before any continue makes each pass advance, so the loop ends even
    // where no value follows.
    from = at + name.size();
    // A closing tag holds no value.
    if (at > 0 && out[at - 1] == '/') continue;
    const std::optional<std::pair<size_t, size_t>> value = ValueAfterName(out, from);
    if (!value) continue;
    size_t start = value->first, end = value->second;
    while (start < end && IsSpace(out[start])) ++start;
    while (end > start && IsSpace(out[end - 1])) --end;
    // A value that is empty or only blanks stays as it is.
    if (start == end) continue;
    // Quotes and blanks around the value stay. The packet's length may change, so positions are
    // kept as indices: erasing and inserting can invalidate iterators.
    out.erase(out.begin() + static_cast<std::ptrdiff_t>(start), out.begin() + static_cast<std::ptrdiff_t>(end));
    out.insert(out.begin() + static_cast<std::ptrdiff_t>(start), kUpright);
  }
}

HandedMetadata HandOverMetadata(const SourceInfo& source, const FormatDescription& format, bool turnedUpright) {
  HandedMetadata handed;
  const MetadataKinds& carries = format.carries;
  // If upright pixels kept the old orientation in EXIF or XMP, a viewer that honours it would turn
  // them a second time.
  turnedUpright = turnedUpright || source.turnedByReader;
  for (const MetadataBlock& block : source.metadata) {
    std::optional<MetadataBlock> out;
    switch (block.kind) {
      case Kind::Exif:
        if (!carries.exif) break;
        out = block;
        if (MendExifBlock(out->bytes, turnedUpright) == ExifMend::Malformed) {
          handed.warnings.emplace_back("the EXIF block is damaged and was left out");
          out.reset();
        }
        break;
      case Kind::Xmp:
        if (!carries.xmp) break;
        out = MetadataBlock{Kind::Xmp, {}, turnedUpright ? XmpWithOrientationReset(block.bytes) : block.bytes};
        break;
      case Kind::Comment:
      case Kind::Text:
        out = TextFor(block, carries);
        break;
    }
    if (!out) continue;
    // Tested after the conversion, which can lengthen a block: text turned into a comment gains
    // its keyword and separator. A null holds means no test.
    if (carries.holds != nullptr && !carries.holds(*out)) {
      handed.warnings.push_back(std::string("the ") + KindName(out->kind) + " block is too large for " +
                                std::string(format.name) + " and was left out");
      continue;
    }
    handed.blocks.push_back(std::move(*out));
  }
  return handed;
}

}  // namespace talvik
