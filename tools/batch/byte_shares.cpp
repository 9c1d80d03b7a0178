/*
 * Parses list entries that carry a size and deals them out to shards by a min-heap of loads.
 * Take() depends on all earlier calls, so each process must pass every entry in list order.
 */
#include "tools/batch/byte_shares.h"

#include <limits>

namespace talvik {

namespace {

constexpr size_t kMaxSizeDigits = 19;  // below 2^64

}  // namespace

std::optional<SizedEntry> SplitSizedEntry(const std::string& entry) {
  const size_t space = entry.find(' ');
  // Refuses a missing or overlong size, and an empty path.
  if (space == 0 || space == std::string::npos || space > kMaxSizeDigits || space + 1 == entry.size())
    return std::nullopt;
  SizedEntry sized;
  for (size_t i = 0; i < space; ++i) {
    if (entry[i] < '0' || entry[i] > '9') return std::nullopt;
    sized.bytes = sized.bytes * 10 + static_cast<uint64_t>(entry[i] - '0');
  }
  sized.path = entry.substr(space + 1);
  return sized;
}

ByteShares::ByteShares(uint64_t shards) {
  std::vector<Load> loads;
  loads.reserve(shards);
  for (uint64_t k = 0; k < shards; ++k) loads.emplace_back(0, k);
  lightest_ = decltype(lightest_)(std::greater<Load>(), std::move(loads));
}

// Pairs compare bytes first, then index, which settles ties. The sum stops at the maximum instead
// of wrapping round to a light load.
uint64_t ByteShares::Take(uint64_t bytes) {
  Load load = lightest_.top();
  lightest_.pop();
  const uint64_t shard = load.second;
  load.first = bytes > std::numeric_limits<uint64_t>::max() - load.first ? std::numeric_limits<uint64_t>::max()
                                                                         : load.first + bytes;
  lightest_.push(load);
  return shard;
}

}  // namespace talvik
