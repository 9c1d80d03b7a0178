// How much memory the machine has, for work that shares it out.
#pragma once

#include <cstdint>

namespace talvik {

// The physical memory in bytes; 0 when the system does not tell.
uint64_t PhysicalMemoryBytes();

}  // namespace talvik
