/*
 * Reads a "K/N" text into a checked shard, writes one back, and decides from a hash of its name
 * alone whether a path belongs to a shard. A shard that parses has a count of at least 1 and an
 * index below it, which the modulo in InShard relies on.
 */
#include "tools/batch/shard.h"

#include <stdexcept>

namespace talvik {

namespace {

constexpr uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;
constexpr size_t kMaxDigits = 7;  // kMaxShards has seven digits

bool ParseCount(std::string_view digits, uint64_t& value) {
  // Seven digits at most keep the sum below far from overflow; signs, spaces and an empty text
  // fail too.
  if (digits.empty() || digits.size() > kMaxDigits || digits.find_first_not_of("0123456789") != std::string_view::npos)
    return false;
  value = 0;
  for (const char c : digits) value = value * 10 + static_cast<uint64_t>(c - '0');
  return true;
}

}  // namespace

Shard ParseShard(const std::string& text, const std::string& option) {
  const size_t slash = text.find('/');
  Shard shard;
  const std::string_view whole(text);
  // The slash is tested first because both substr calls need its position. "3/8" gives index 3 of
  // 8; "8/8" fails the last test, and in "1/2/3" the second slash fails as a digit.
  if (slash == std::string::npos || !ParseCount(whole.substr(0, slash), shard.index) ||
      !ParseCount(whole.substr(slash + 1), shard.count) || shard.count == 0 || shard.count > kMaxShards ||
      shard.index >= shard.count)
    throw std::invalid_argument(option + " takes K/N, a shard K from 0 to N-1 of N shards (N at most " +
                                std::to_string(kMaxShards) + "), not \"" + text + "\"");
  return shard;
}

std::string ShardText(const Shard& shard) { return std::to_string(shard.index) + "/" + std::to_string(shard.count); }

uint64_t StableHash(std::string_view bytes) {
  uint64_t hash = kFnvOffsetBasis;
  for (const char c : bytes) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and change
    // the hash there.
    hash ^= static_cast<uint8_t>(c);
    hash *= kFnvPrime;
  }
  return hash;
}

bool InShard(std::string_view path, const Shard& shard) { return StableHash(path) % shard.count == shard.index; }

}  // namespace talvik
