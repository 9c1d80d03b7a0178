#include "codecs/heif/heif_item_references.h"

#include <optional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "imaging/exception.h"

namespace talvik {

namespace {

constexpr uint32_t FourCc(const char (&text)[5]) {
  return uint32_t{static_cast<uint8_t>(text[0])} << 24 | uint32_t{static_cast<uint8_t>(text[1])} << 16 |
         uint32_t{static_cast<uint8_t>(text[2])} << 8 | uint32_t{static_cast<uint8_t>(text[3])};
}

constexpr uint32_t kMeta = FourCc("meta");
constexpr uint32_t kItemInfo = FourCc("iinf");
constexpr uint32_t kItemInfoEntry = FourCc("infe");
constexpr uint32_t kItemReferences = FourCc("iref");
constexpr uint32_t kDerivedImage = FourCc("dimg");
constexpr uint32_t kUuid = FourCc("uuid");
constexpr size_t kUuidBytes = 16;
// The item types the library decodes as images, coded or derived; a
// derived image made of an item of another type, or of an item the file
// does not list, makes it abort.
constexpr uint32_t kImageItemTypes[] = {FourCc("hvc1"), FourCc("av01"), FourCc("vvc1"),
                                        FourCc("grid"), FourCc("iden"), FourCc("iovl")};
constexpr uint64_t kBoxHeaderBytes = 8;
constexpr uint64_t kLargeBoxHeaderBytes = 16;
constexpr uint64_t kFullBoxHeaderBytes = 4;

// Big-endian numbers read from a span; a read past its end gives nothing.
class BoxBytes {
public:
  explicit BoxBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::optional<uint64_t> Number(size_t size) {
    if (bytes_.size() - offset_ < size) return std::nullopt;
    uint64_t value = 0;
    for (size_t i = 0; i < size; ++i) value = value << 8 | bytes_[offset_ + i];
    offset_ += size;
    return value;
  }
  size_t Left() const { return bytes_.size() - offset_; }
  std::span<const uint8_t> Take(size_t size) {
    const std::span<const uint8_t> taken = bytes_.subspan(offset_, size);
    offset_ += size;
    return taken;
  }

private:
  std::span<const uint8_t> bytes_;
  size_t offset_ = 0;
};

struct Box {
  uint32_t type = 0;
  std::span<const uint8_t> payload;
};

struct BoxHeader {
  uint32_t type = 0;
  uint64_t size = 0;  // the whole box's, its header's bytes included
  uint64_t headerBytes = 0;
};

// A box's header, read from `bytes`, within `available` bytes from the
// header's start (a size of 0 says the box takes them all); nothing where
// the header or its box does not fit.
std::optional<BoxHeader> ReadBoxHeader(BoxBytes& bytes, uint64_t available) {
  const std::optional<uint64_t> size = bytes.Number(4);
  const std::optional<uint64_t> type = bytes.Number(4);
  if (!type) return std::nullopt;
  BoxHeader header{static_cast<uint32_t>(*type), *size, kBoxHeaderBytes};
  if (header.size == 1) {
    const std::optional<uint64_t> large = bytes.Number(8);
    if (!large) return std::nullopt;
    header.size = *large;
    header.headerBytes = kLargeBoxHeaderBytes;
  } else if (header.size == 0) {
    header.size = available;
  }
  if (header.size < header.headerBytes || header.size > available) return std::nullopt;
  return header;
}

// The boxes a payload holds, in order, up to the first one that does not
// fit in it.
std::vector<Box> ChildBoxes(std::span<const uint8_t> payload) {
  std::vector<Box> boxes;
  BoxBytes bytes(payload);
  while (bytes.Left() >= kBoxHeaderBytes) {
    const std::optional<BoxHeader> header = ReadBoxHeader(bytes, bytes.Left());
    if (!header) break;
    boxes.push_back({header->type, bytes.Take(static_cast<size_t>(header->size - header->headerBytes))});
  }
  return boxes;
}

// The payload of a full box past its version and flags, and the version.
std::optional<std::pair<uint8_t, std::span<const uint8_t>>> FullBoxPayload(std::span<const uint8_t> payload) {
  if (payload.size() < kFullBoxHeaderBytes) return std::nullopt;
  return std::pair{payload[0], payload.subspan(kFullBoxHeaderBytes)};
}

bool IsImageType(uint32_t type) {
  for (const uint32_t image : kImageItemTypes)
    if (type == image) return true;
  return false;
}

// The items 'iinf' lists, by ID, with their types (0 for an entry of a
// version before 2, which has none); nothing where the box does not read.
std::optional<std::map<uint32_t, uint32_t>> ListedItems(std::span<const uint8_t> itemInfo) {
  const auto info = FullBoxPayload(itemInfo);
  if (!info) return std::nullopt;
  const size_t countBytes = info->first == 0 ? 2 : 4;
  if (info->second.size() < countBytes) return std::nullopt;
  std::map<uint32_t, uint32_t> items;
  for (const Box& entry : ChildBoxes(info->second.subspan(countBytes))) {
    if (entry.type != kItemInfoEntry) continue;
    const auto fields = FullBoxPayload(entry.payload);
    if (!fields) return std::nullopt;
    BoxBytes bytes(fields->second);
    const uint8_t version = fields->first;
    const std::optional<uint64_t> id = bytes.Number(version >= 3 ? 4 : 2);
    if (!id) return std::nullopt;
    std::optional<uint64_t> type = 0;
    if (version >= 2) {
      bytes.Number(2);  // the protection index
      type = bytes.Number(4);
      if (!type) return std::nullopt;
    }
    items.emplace(static_cast<uint32_t>(*id), static_cast<uint32_t>(*type));
  }
  return items;
}

// The first item a 'dimg' reference names that `items` does not hold as an
// image. The references are read as the library reads them: one after
// another, each a box header whose size is not heeded, the item it is
// from, a count and the items it names, up to the end of 'iref'.
std::optional<uint32_t> FirstItemThatIsNoImage(std::span<const uint8_t> references,
                                               const std::map<uint32_t, uint32_t>& items) {
  const auto refs = FullBoxPayload(references);
  if (!refs) return std::nullopt;
  const size_t idBytes = refs->first == 0 ? 2 : 4;
  BoxBytes bytes(refs->second);
  while (bytes.Left() > 0) {
    const std::optional<uint64_t> size = bytes.Number(4);
    const std::optional<uint64_t> type = bytes.Number(4);
    if (!type || (*size == 1 && !bytes.Number(8)) || (*type == kUuid && bytes.Left() < kUuidBytes)) break;
    if (*type == kUuid) bytes.Take(kUuidBytes);
    const std::optional<uint64_t> from = bytes.Number(idBytes);
    const std::optional<uint64_t> count = bytes.Number(2);
    if (!from || !count) break;
    for (uint64_t i = 0; i < *count; ++i) {
      const std::optional<uint64_t> id = bytes.Number(idBytes);
      if (!id) break;
      const auto item = items.find(static_cast<uint32_t>(*id));
      if (*type == kDerivedImage && (item == items.end() || !IsImageType(item->second)))
        return static_cast<uint32_t>(*id);
      if (bytes.Left() == 0) break;
    }
  }
  return std::nullopt;
}

// The first top-level 'meta' box's payload; empty where the file has none
// that its bytes hold.
std::vector<uint8_t> ReadMetaBox(Stream& stream, int64_t start, int64_t fileBytes) {
  uint64_t offset = 0;
  const auto end = static_cast<uint64_t>(fileBytes);
  while (end - offset >= kBoxHeaderBytes) {
    stream.SetPosition(start + static_cast<int64_t>(offset));
    uint8_t header[kLargeBoxHeaderBytes];
    const size_t got = stream.Read(header, end - offset >= kLargeBoxHeaderBytes ? kLargeBoxHeaderBytes
                                                                                 : kBoxHeaderBytes);
    if (got < kBoxHeaderBytes) break;
    BoxBytes bytes(std::span<const uint8_t>(header, got));
    const std::optional<BoxHeader> box = ReadBoxHeader(bytes, end - offset);
    if (!box) break;
    const uint64_t size = box->size;
    const uint64_t headerBytes = box->headerBytes;
    if (box->type == kMeta) {
      const uint64_t payloadBytes = size - headerBytes;
      if (payloadBytes > kMaxHeifMetaBoxBytes)
        throw ImageException("HEIF error: the file's list of items takes more than " +
                             std::to_string(kMaxHeifMetaBoxBytes >> 20) + " MiB");
      std::vector<uint8_t> payload(static_cast<size_t>(payloadBytes));
      stream.SetPosition(start + static_cast<int64_t>(offset + headerBytes));
      if (stream.Read(payload.data(), payload.size()) != payload.size()) return {};
      return payload;
    }
    offset += size;
  }
  return {};
}

}  // namespace

void CheckHeifItemReferences(Stream& stream, int64_t start, int64_t fileBytes) {
  const int64_t position = stream.Position();
  std::vector<uint8_t> meta;
  try {
    meta = ReadMetaBox(stream, start, fileBytes);
  } catch (...) {
    stream.SetPosition(position);
    throw;
  }
  stream.SetPosition(position);
  const auto payload = FullBoxPayload(meta);
  if (!payload) return;
  std::optional<std::map<uint32_t, uint32_t>> items;
  std::span<const uint8_t> references;
  for (const Box& box : ChildBoxes(payload->second)) {
    if (box.type == kItemInfo && !items) items = ListedItems(box.payload);
    if (box.type == kItemReferences && references.empty()) references = box.payload;
  }
  if (!items || references.empty()) return;
  if (const std::optional<uint32_t> item = FirstItemThatIsNoImage(references, *items))
    throw ImageException("HEIF error: a derived image is made of item " + std::to_string(*item) +
                         ", which is not an image of the file");
}

}  // namespace talvik
