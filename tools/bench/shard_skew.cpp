// How evenly --shard spreads an archive: for a million sources named as a
// camera archive names them and sized with a heavy tail (most photos of a
// few MB, a few panoramas, raw files and videos of tens to thousands of MB),
// the largest and smallest shard against the mean, by count and by bytes,
// for several shard counts, by the names' hash and, for a sized list
// (--sized), by bytes. Prints one table (docs/scale.md).
//
//   shard_skew [SOURCES]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tools/batch/byte_shares.h"
#include "tools/batch/shard.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;
constexpr double kPhotoMedianBytes = 2.5 * kMiB;
constexpr double kPhotoSpread = 0.6;       // of the natural logarithm of the size
constexpr double kTailShare = 0.02;        // sources of the tail
constexpr double kTailStartBytes = 20 * kMiB;
constexpr double kTailExponent = 1.2;      // Pareto: the smaller, the heavier
constexpr double kLargestBytes = 4096 * kMiB;

struct Source {
  std::string name;
  double bytes;
};

std::vector<Source> Archive(size_t count) {
  std::mt19937_64 random(36);
  std::lognormal_distribution<double> photo(std::log(kPhotoMedianBytes), kPhotoSpread);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<Source> sources;
  sources.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const double bytes = uniform(random) < kTailShare
                             ? std::min(kLargestBytes, kTailStartBytes / std::pow(1.0 - uniform(random), 1.0 / kTailExponent))
                             : photo(random);
    const std::string name = std::to_string(2000 + i % 25) + "/" + std::to_string(1 + i / 25 % 12) + "/IMG_" +
                             std::to_string(i) + ".jpg";
    sources.push_back({name, bytes});
  }
  return sources;
}

}  // namespace

int main(int argc, char* argv[]) {
  const size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
  const std::vector<Source> sources = Archive(count);
  double total = 0, largest = 0;
  for (const Source& source : sources) {
    total += source.bytes;
    largest = std::max(largest, source.bytes);
  }
  std::printf("%zu sources, %.0f GiB, largest %.0f MiB, mean %.1f MiB\n", count, total / kMiB / 1024, largest / kMiB,
              total / count / kMiB);
  std::printf("| shards | sources a shard | split by | largest / mean, by count | smallest / mean, by count | largest / mean, by bytes | smallest / mean, by bytes |\n");
  std::printf("|---:|---:|---|---:|---:|---:|---:|\n");
  for (const uint64_t shards : {8u, 100u, 1000u, 10000u}) {
    for (const bool byBytes : {false, true}) {
      std::vector<double> counts(shards, 0), bytes(shards, 0);
      talvik::ByteShares shares(shards);
      for (const Source& source : sources) {
        const uint64_t k = byBytes ? shares.Take(static_cast<uint64_t>(source.bytes))
                                   : talvik::StableHash(source.name) % shards;
        counts[k] += 1;
        bytes[k] += source.bytes;
      }
      const double meanCount = static_cast<double>(count) / shards, meanBytes = total / shards;
      std::printf("| %llu | %.0f | %s | %.2f | %.2f | %.2f | %.2f |\n", static_cast<unsigned long long>(shards),
                  meanCount, byBytes ? "bytes (--sized)" : "name hash",
                  *std::max_element(counts.begin(), counts.end()) / meanCount,
                  *std::min_element(counts.begin(), counts.end()) / meanCount,
                  *std::max_element(bytes.begin(), bytes.end()) / meanBytes,
                  *std::min_element(bytes.begin(), bytes.end()) / meanBytes);
    }
  }
  return 0;
}
