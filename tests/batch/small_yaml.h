// A reader for the part of YAML that manifests use: block mappings and
// sequences by indentation, plain and quoted scalars, flow sequences of
// scalars, and comments. Anything else is refused, so a manifest the reader
// takes has the structure it shows.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace talvik::testing {

struct YamlNode {
  enum class Kind { Scalar, Mapping, Sequence };
  Kind kind = Kind::Scalar;
  std::string scalar;
  bool quoted = false;  // a scalar written in quotes: a string whatever it holds
  std::vector<std::pair<std::string, YamlNode>> mapping;
  std::vector<YamlNode> sequence;

  // The member of a mapping; raises std::out_of_range when absent.
  const YamlNode& operator[](const std::string& key) const;
};

// Raises std::invalid_argument naming the line that is outside the subset.
YamlNode ParseYaml(const std::string& text);

// The documents of a stream, separated by lines "---".
std::vector<YamlNode> ParseYamlDocuments(const std::string& text);

}  // namespace talvik::testing
