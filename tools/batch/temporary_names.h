// Names of results still being written: ".talvik-tmp-<run>-<n>.<ext>" in the
// result's own folder, hidden on systems that hide dot files. The run's name
// tells which run made a file, so that a later run of the same journal can
// remove what a stopped one left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace talvik {

inline constexpr std::string_view kTemporaryPrefix = ".talvik-tmp-";

// A new run's name: 16 hexadecimal digits, random.
std::string NewRunName();

std::string TemporaryName(const std::string& run, uint64_t number, const std::string& extension);

bool IsTemporaryName(std::string_view name);

// The run that made a temporary file of the name; none for other names.
std::optional<std::string> RunOfTemporaryName(std::string_view name);

}  // namespace talvik
