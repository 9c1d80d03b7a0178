// The rows of the option table that choose the result's type and how it is
// encoded, and what it carries besides its pixels: parsed, checked and
// explained here, in one place.
#pragma once

#include <string>
#include <vector>

#include "tools/batch/option_table.h"

namespace talvik {

// Appends the options of the Format group to the table.
void AddEncodingOptions(std::vector<OptionSpec>& table);

// Raises std::invalid_argument for two that exclude each other
// ("--keep-profile cannot be given with --strip").
void CheckEncodingOptions(const BatchOptions& options);

}  // namespace talvik
