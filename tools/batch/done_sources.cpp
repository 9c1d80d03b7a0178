/*
 * Keeps a large map from source to result in little memory. Add() has Store() append a packed
 * record to the current piece, then puts the record's location into an open-addressing table of
 * 64-bit slots; Locate() probes that table for both Contains() and Find(). Results are split into
 * a leading part and an extension, each kept once in a shared table, and a tail taken from the
 * source's own name. Records too large for a piece go into a separate map, which lookups try
 * first. Entries are not removed singly, only all together by Clear().
 */
#include "tools/batch/done_sources.h"

#include <cstring>

#include "tools/batch/shard.h"

namespace talvik {

namespace {

constexpr unsigned kPieceBits = 20;  // records are stored in pieces of 1 MiB
constexpr size_t kPieceBytes = size_t{1} << kPieceBits;
constexpr unsigned kLocationBits = 40;  // a slot: a 24-bit tag of the hash, the location + 1
constexpr uint64_t kLocationMask = (uint64_t{1} << kLocationBits) - 1;
// Piece number and offset together must fit in a slot's 40 location bits.
constexpr size_t kMaxPieces = size_t{1} << (kLocationBits - kPieceBits);
constexpr size_t kFirstSlots = 1024;
constexpr size_t kMaxPrefixes = size_t{1} << 16;
constexpr size_t kMaxVarintBytes = 10;
constexpr size_t kHeaderVarints = 4;
constexpr unsigned kVarintBits = 7;
constexpr uint8_t kVarintMore = 0x80;
constexpr uint8_t kVarintValue = 0x7F;

// Spreads the bits of the stable hash over the low ones the table uses.
uint64_t Mixed(uint64_t hash) {
  hash ^= hash >> 33;
  hash *= 0xff51afd7ed558ccdull;
  hash ^= hash >> 33;
  hash *= 0xc4ceb9fe1a85ec53ull;
  return hash ^ (hash >> 33);
}

uint64_t HashOf(std::string_view source) { return Mixed(StableHash(source)); }

// The tag is the hash's top 24 bits while the table index comes from the low ones, so the tag
// still tells apart sources that land on neighbouring slots.
uint64_t TagOf(uint64_t hash) { return hash >> kLocationBits; }

// Seven bits a byte, lowest first, the top bit set on all but the last byte: 300 becomes 0xAC
// 0x02.
void AppendVarint(std::string& out, uint64_t value) {
  while (value >= kVarintMore) {
    out += static_cast<char>(static_cast<uint8_t>(value) | kVarintMore);
    value >>= kVarintBits;
  }
  out += static_cast<char>(value);
}

// Leaves `at` just after the number, ready for the next field. It has no bounds check and relies
// on the bytes having been written by AppendVarint().
uint64_t ReadVarint(const char*& at) {
  uint64_t value = 0;
  for (unsigned shift = 0;; shift += kVarintBits) {
    const auto byte = static_cast<uint8_t>(*at++);
    value |= static_cast<uint64_t>(byte & kVarintValue) << shift;
    if ((byte & kVarintMore) == 0) return value;
  }
}

size_t CommonTail(std::string_view a, std::string_view b) {
  size_t length = 0;
  while (length < a.size() && length < b.size() && a[a.size() - 1 - length] == b[b.size() - 1 - length]) ++length;
  return length;
}

// Where a name's extension starts ("a/b.jpg" -> 3); its length without one.
size_t StemLength(std::string_view name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  // A dot before the last slash belongs to a folder: "a.b/c" has no extension and its stem is all
  // 5 characters.
  return dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash) ? name.size() : dot;
}

}  // namespace

// A record: the source's length; the result's leading part (0: the result
// follows whole), its extension, and the length of the tail its stem shares
// with the source's stem (or the length of the whole result); then the whole
// result if so; then the source. A result is mostly its folder, the
// source's name below the root, and its own extension.
struct DoneSources::Record {
  std::string_view source;
  uint64_t prefix = 0;
  uint64_t extension = 0;
  std::string_view wholeResult;
  size_t sharedTail = 0;
};

DoneSources::DoneSources() = default;
DoneSources::~DoneSources() = default;

// The fields must be read in the order Store() writes them. The views point into the piece, which
// stays in place when the table grows, so they hold until Clear().
DoneSources::Record DoneSources::Read(uint64_t location) const {
  // The low 20 bits are the offset and the rest the piece: 2097252 is piece 2, offset 100.
  const char* at = pieces_[location >> kPieceBits].get() + (location & (kPieceBytes - 1));
  Record record;
  const size_t sourceLength = ReadVarint(at);
  record.prefix = ReadVarint(at);
  if (record.prefix == 0) {
    const size_t length = ReadVarint(at);
    record.wholeResult = std::string_view(at, length);
    at += length;
  } else {
    record.extension = ReadVarint(at);
    record.sharedTail = ReadVarint(at);
  }
  record.source = std::string_view(at, sourceLength);
  return record;
}

std::optional<uint64_t> DoneSources::Locate(std::string_view source, uint64_t hash) const {
  if (slots_.empty()) return std::nullopt;
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const uint64_t slot = slots_[i];
    // An empty slot proves the source absent, because slots are not freed singly. Add() keeps at
    // least half of them empty, so the probe ends.
    if (slot == 0) return std::nullopt;
    // Another tag rules the slot out without touching its record. Equal tags can still belong to
    // different sources, so the names are compared next.
    if ((slot >> kLocationBits) != TagOf(hash)) continue;
    const uint64_t location = (slot & kLocationMask) - 1;
    if (Read(location).source == source) return location;
  }
}

bool DoneSources::Contains(std::string_view source) const {
  // Testing for an empty map first saves building a string for each lookup.
  if (!oversized_.empty() && oversized_.count(std::string(source)) != 0) return true;
  return Locate(source, HashOf(source)).has_value();
}

std::optional<std::string> DoneSources::Find(std::string_view source) const {
  if (!oversized_.empty()) {
    const auto found = oversized_.find(std::string(source));
    if (found != oversized_.end()) return found->second;
  }
  const std::optional<uint64_t> location = Locate(source, HashOf(source));
  if (!location) return std::nullopt;
  const Record record = Read(*location);
  if (record.prefix == 0) return std::string(record.wholeResult);
  const size_t stem = StemLength(source);
  // For "photos/a/b.jpg" stored with "out/a/b.webp", the stem is 10 long and the shared tail 4, so
  // this joins "out", "/a/b" and ".webp".
  return prefixes_[record.prefix - 1] + std::string(source.substr(stem - record.sharedTail, record.sharedTail)) +
         prefixes_[record.extension];
}

// The index of a result's part in the table of parts, added when there is room.
std::optional<uint64_t> DoneSources::PartIndex(const std::string& part) {
  const auto known = prefixIndex_.find(part);
  if (known != prefixIndex_.end()) return known->second;
  // A full table still answers for the parts it knows. For a new one, Store() writes the result
  // out whole.
  if (prefixes_.size() == kMaxPrefixes) return std::nullopt;
  prefixIndex_.emplace(part, static_cast<uint32_t>(prefixes_.size()));
  prefixes_.push_back(part);
  return prefixes_.size() - 1;
}

bool DoneSources::Add(std::string_view source, std::string_view result) {
  // The first result recorded for a source stays; a repeat changes nothing.
  if (Contains(source)) return false;
  const uint64_t hash = HashOf(source);
  const uint64_t location = Store(source, result);
  if (location == 0) {
    oversized_.emplace(std::string(source), std::string(result));
    ++count_;
    return true;
  }
  // Grows before more than half the slots would be used: from none to 1024 at the first record, to
  // 2048 at the 513th. The mask must be taken after this.
  if ((count_ + 1) * 2 > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = hash & mask;
  while (slots_[i] != 0) i = (i + 1) & mask;
  slots_[i] = TagOf(hash) << kLocationBits | location;
  ++count_;
  return true;
}

// Answers the record's location + 1, or 0 when it does not fit in a piece.
uint64_t DoneSources::Store(std::string_view source, std::string_view result) {
  const size_t sourceStem = StemLength(source);
  const size_t resultStem = StemLength(result);
  const size_t tail = CommonTail(source.substr(0, sourceStem), result.substr(0, resultStem));
  const std::optional<uint64_t> prefix = PartIndex(std::string(result.substr(0, resultStem - tail)));
  const std::optional<uint64_t> extension = PartIndex(std::string(result.substr(resultStem)));
  std::string header;
  AppendVarint(header, source.size());
  if (prefix && extension) {
    // Stored plus one, because 0 tells Read() that the whole result follows.
    AppendVarint(header, *prefix + 1);
    AppendVarint(header, *extension);
    AppendVarint(header, tail);
  } else {
    AppendVarint(header, 0);
    AppendVarint(header, result.size());
    header += result;
  }
  const size_t bytes = header.size() + source.size();
  if (bytes > kPieceBytes - kHeaderVarints * kMaxVarintBytes) return 0;
  // A record never spans two pieces, so Read() can return plain views; the rest of the old piece
  // stays unused.
  if (pieces_.empty() || used_ + bytes > kPieceBytes) {
    if (pieces_.size() == kMaxPieces) throw std::bad_alloc();
    pieces_.push_back(std::make_unique<char[]>(kPieceBytes));
    used_ = 0;
  }
  char* at = pieces_.back().get() + used_;
  std::memcpy(at, header.data(), header.size());
  std::memcpy(at + header.size(), source.data(), source.size());
  const uint64_t location = (uint64_t{pieces_.size() - 1} << kPieceBits) | used_;
  used_ += bytes;
  return location + 1;
}

void DoneSources::Grow() {
  std::vector<uint64_t> old = std::move(slots_);
  slots_.assign(old.empty() ? kFirstSlots : old.size() * 2, 0);
  const size_t mask = slots_.size() - 1;
  for (const uint64_t slot : old) {
    if (slot == 0) continue;
    // A slot holds only the top bits of the hash, so the full hash is computed again from the
    // record's source. The slot's value moves unchanged, as the record stays where it is.
    const uint64_t hash = HashOf(Read((slot & kLocationMask) - 1).source);
    size_t i = hash & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void DoneSources::Clear() {
  pieces_.clear();
  used_ = 0;
  slots_.clear();
  count_ = 0;
  prefixes_.clear();
  prefixIndex_.clear();
  oversized_.clear();
}

size_t DoneSources::HeldBytes() const {
  size_t bytes = pieces_.size() * kPieceBytes + slots_.size() * sizeof(uint64_t);
  for (const std::string& prefix : prefixes_) bytes += prefix.capacity() + sizeof(prefix);
  return bytes;
}

}  // namespace talvik
