// Splitting one batch over several processes: each keeps the sources whose
// path falls in its shard, so that N processes given the same inputs share
// them out without talking to each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace talvik {

struct Shard {
  uint64_t index = 0;  // from 0 to count - 1
  uint64_t count = 1;
};

// The largest count of shards a batch may be split into.
constexpr uint64_t kMaxShards = 1'000'000;

// "K/N" with 0 <= K < N <= kMaxShards, the value of the option. Raises
// std::invalid_argument.
Shard ParseShard(const std::string& text, const std::string& option = "--shard");

// "K/N".
std::string ShardText(const Shard& shard);

// 64-bit FNV-1a of the bytes: the same on every system and build.
uint64_t StableHash(std::string_view bytes);

// Whether the path, as text exactly as given (UTF-8 bytes), belongs to the shard.
bool InShard(std::string_view path, const Shard& shard);

}  // namespace talvik
