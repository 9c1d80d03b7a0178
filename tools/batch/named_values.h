// Option values chosen by name from a small table ({"inside", Fit::Inside},
// ...): the value of a name, and the names in the table's order for the
// help, the messages and the completion.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace talvik {

template <typename Value>
struct NamedValue {
  std::string_view name;
  Value value;
};

template <typename Value, size_t Count>
std::optional<Value> ValueNamed(const std::array<NamedValue<Value>, Count>& table, std::string_view name) {
  for (const NamedValue<Value>& entry : table)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

template <typename Value, size_t Count>
std::vector<std::string> NamesOf(const std::array<NamedValue<Value>, Count>& table) {
  std::vector<std::string> names;
  for (const NamedValue<Value>& entry : table) names.emplace_back(entry.name);
  return names;
}

}  // namespace talvik
