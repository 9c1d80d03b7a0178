// Bounds on the colour data a file may hand over.
#pragma once

#include <cstddef>

namespace talvik {

// The largest embedded ICC profile taken: real profiles, even printers'
// with large tables, stay well below it. A larger one is ignored unread.
constexpr size_t kMaxProfileBytes = size_t{4} << 20;

}  // namespace talvik
