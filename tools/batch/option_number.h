// Whole-number option values of talvik-batch.
#pragma once

#include <string>

namespace talvik {

// The number `text` gives for `option`, from low to high. Raises
// std::invalid_argument ("--quality needs a whole number, not "x"", "--jobs
// must be from 1 to 256") otherwise.
int ParseOptionNumber(const std::string& option, const std::string& text, int low, int high);

}  // namespace talvik
