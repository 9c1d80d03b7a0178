// The sources a journal records as done, with their results, held compactly
// so that a journal of millions of sources fits in memory: each source's
// bytes once, its result mostly as a shared folder, the part of the source's
// name it repeats and a shared extension, and a slot of eight bytes in an
// open table.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace talvik {

class DoneSources {
public:
  DoneSources();
  ~DoneSources();
  DoneSources(const DoneSources&) = delete;
  DoneSources& operator=(const DoneSources&) = delete;

  // Adds the source with its result unless it is there already; answers
  // whether it was added.
  bool Add(std::string_view source, std::string_view result);

  // The result of a source that is there.
  std::optional<std::string> Find(std::string_view source) const;
  bool Contains(std::string_view source) const;

  size_t Count() const { return count_; }
  void Clear();

  // The bytes held, for measurement.
  size_t HeldBytes() const;

private:
  struct Record;
  std::optional<uint64_t> Locate(std::string_view source, uint64_t hash) const;
  Record Read(uint64_t location) const;
  uint64_t Store(std::string_view source, std::string_view result);
  std::optional<uint64_t> PartIndex(const std::string& part);
  void Grow();

  std::vector<std::unique_ptr<char[]>> pieces_;
  size_t used_ = 0;                 // bytes used of the last piece
  std::vector<uint64_t> slots_;     // 0: empty; else a hash tag and the record's location + 1
  size_t count_ = 0;
  std::vector<std::string> prefixes_;  // the leading parts and extensions of results, each once
  std::unordered_map<std::string, uint32_t> prefixIndex_;
  std::unordered_map<std::string, std::string> oversized_;  // records longer than a piece
};

}  // namespace talvik
