// The memory limit of the control group a process runs in, where the system
// sets one: a container's limit, or a batch job's (Linux cgroups).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace talvik {

// The tightest memory limit of the process's control group and those above
// it, in bytes; 0 when none is set or the system has no control groups.
uint64_t ControlGroupMemoryLimit();

// The same from a /proc/self/cgroup text and the folder where the control
// groups are mounted (/sys/fs/cgroup): version 2's memory.max (a "0::" line),
// else version 1's memory.limit_in_bytes under the memory controller's
// folder. Each folder from the group up to the mount's top counts, so a
// group whose own folder is not seen (another namespace) still gets its
// container's limit.
uint64_t ControlGroupMemoryLimitIn(const std::string& procSelfCgroup, const std::filesystem::path& mount);

}  // namespace talvik
