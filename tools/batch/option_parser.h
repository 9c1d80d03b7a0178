// Splits a command line into the options of a table and the operands, the
// way command-line tools take them: "--name value" and "--name=value";
// short forms "-o value", "-ovalue", and flags together ("-nv"); "--" ends
// the options; "-" alone is an operand (standard input).
#pragma once

#include <string>
#include <vector>

#include "tools/batch/option_table.h"

namespace talvik {

struct GivenOption {
  const OptionSpec* spec = nullptr;
  std::string value;  // "" for a flag
};

struct SplitArguments {
  std::vector<GivenOption> options;  // in the order given
  std::vector<std::string> operands;
};

// Raises std::invalid_argument with one line naming the option as it was
// typed: "unknown option --sise (did you mean --size?)", "--out needs a
// value", "--strip takes no value", "unknown option -x".
SplitArguments SplitCommandLine(const std::vector<OptionSpec>& table, const std::vector<std::string>& arguments);

}  // namespace talvik
