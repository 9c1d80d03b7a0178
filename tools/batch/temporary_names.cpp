/*
 * Makes and reads temporary names built from a prefix, a run name, a dash, a number and an
 * extension. A name from NewRunName is all hex digits, so the first dash after the prefix ends it.
 */
#include "tools/batch/temporary_names.h"

#include <chrono>
#include <random>

namespace talvik {

namespace {

constexpr int kRunNameDigits = 16;
constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

std::string NewRunName() {
  // The system's random source, mixed with the clock in case it is a
  // fixed sequence on some platform.
  std::random_device device;
  const uint64_t time = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  // A seed sequence keeps 32 bits of each value, so the clock goes in as two halves.
  std::seed_seq seed{device(), device(), static_cast<unsigned>(time), static_cast<unsigned>(time >> 32)};
  std::mt19937_64 generator(seed);
  uint64_t value = generator();
  std::string name(kRunNameDigits, '0');
  // Filled from the last digit back, four bits a digit; a small value keeps its leading zeros.
  for (int i = kRunNameDigits - 1; i >= 0; --i, value >>= 4) name[static_cast<size_t>(i)] = kHexDigits[value & 0xF];
  return name;
}

std::string TemporaryName(const std::string& run, uint64_t number, const std::string& extension) {
  return std::string(kTemporaryPrefix) + run + "-" + std::to_string(number) + "." + extension;
}

bool IsTemporaryName(std::string_view name) { return name.substr(0, kTemporaryPrefix.size()) == kTemporaryPrefix; }

std::optional<std::string> RunOfTemporaryName(std::string_view name) {
  if (!IsTemporaryName(name)) return std::nullopt;
  const std::string_view rest = name.substr(kTemporaryPrefix.size());
  const size_t dash = rest.find('-');
  // The prefix without a dash names no run.
  if (dash == std::string_view::npos) return std::nullopt;
  return std::string(rest.substr(0, dash));
}

}  // namespace talvik
