// The horizontal pass: every row of a row group filtered with the column
// weights at once.
#pragma once

#include <cstdint>

#include "imaging/resample/weight_table.h"

namespace talvik {

// Writes row r of the group, filtered, to rows[r] (GroupRows(channels) rows
// of table.first.size() pixels, channels floats each).
using GroupFilter = void (*)(const float* group, const WeightTable& table, float* const* rows);

// For 1 to 4 channels.
GroupFilter ChooseGroupFilter(uint32_t channels);

}  // namespace talvik
