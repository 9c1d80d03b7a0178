// Shards balanced by bytes, for lists that carry each source's size
// ("SIZE PATH", as find -printf '%s %p\n' writes them): each entry, in the
// list's order, goes to the shard that holds the fewest bytes so far (the
// lowest index among equals). Every process that reads the same list makes
// the same split, with no word between them; a shard then holds at most the
// mean plus one source's bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace talvik {

struct SizedEntry {
  uint64_t bytes = 0;
  std::string path;
};

// "SIZE PATH": decimal digits, one space, the path (which may hold spaces);
// none for another form.
std::optional<SizedEntry> SplitSizedEntry(const std::string& entry);

class ByteShares {
public:
  explicit ByteShares(uint64_t shards);

  // The shard the next entry of the list, of these bytes, goes to.
  uint64_t Take(uint64_t bytes);

private:
  using Load = std::pair<uint64_t, uint64_t>;  // bytes so far, shard
  std::priority_queue<Load, std::vector<Load>, std::greater<Load>> lightest_;
};

}  // namespace talvik
