/*
 * Translates between resampling filters and their names through one table, which both lookups and
 * the joined list walk from the top.
 */
#include "imaging/resample/filter_names.h"

#include <array>
#include <utility>

namespace talvik {
namespace {

// The count is part of the type, so a new entry needs it raised too.
constexpr std::array<std::pair<ResampleFilter, std::string_view>, 6> kFilterNames{{
    {ResampleFilter::Nearest, "nearest"},
    {ResampleFilter::Box, "box"},
    {ResampleFilter::Triangle, "triangle"},
    {ResampleFilter::CatmullRom, "catrom"},
    {ResampleFilter::Mitchell, "mitchell"},
    {ResampleFilter::Lanczos3, "lanczos3"},
}};

}  // namespace

std::optional<ResampleFilter> FilterFromName(std::string_view name) {
  for (const auto& [filter, text] : kFilterNames)
    if (text == name) return filter;
  return std::nullopt;
}

std::string_view FilterName(ResampleFilter filter) {
  for (const auto& [known, text] : kFilterNames)
    if (known == filter) return text;
  // A value without an entry gives an empty view, not an error.
  return {};
}

std::string FilterNameList() {
  std::string list;
  for (const auto& entry : kFilterNames) {
    if (!list.empty()) list += '|';
    list += entry.second;
  }
  return list;
}

}  // namespace talvik
