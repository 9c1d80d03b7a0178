// The memory limit a control group sets, read from a tree laid out as the
// system mounts it.
#include "platform/memory_limit.h"

#include <gtest/gtest.h>

#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

// The group's path comes from the process's own group text: the "0::" line for v2, the line naming
// the memory controller for v1. The lowest limit on the way from that group up to the mount
// counts: for /job/step, "max" in the step and 1073741824 in the job give 1073741824. A v1 group
// whose folder is absent falls back to the limit at the top.
TEST(ControlGroupMemoryLimit, TheTightestLimitOfTheGroupAndThoseAboveIt) {
  const struct {
    const char* name;
    std::string procSelfCgroup;
    std::vector<std::pair<std::string, std::string>> files;  // below the mount
    // 0 stands for no limit. "max", the huge figure that v1 shows for an unlimited group, and
    // texts that are not plain numbers all lead to it.
    uint64_t limit;
  } cases[] = {
      {"v2, the group's own", "0::/kubepods/pod1/c1\n", {{"cgroup.controllers", "memory"}, {"kubepods/pod1/c1/memory.max", "2147483648\n"}}, 2147483648},
      {"v2, a parent's is tighter", "0::/job/step\n",
       {{"cgroup.controllers", ""}, {"job/memory.max", "1073741824\n"}, {"job/step/memory.max", "max\n"}}, 1073741824},
      {"v2, no limit", "0::/user.slice\n", {{"cgroup.controllers", ""}, {"user.slice/memory.max", "max\n"}}, 0},
      {"v2 in its own namespace", "0::/\n", {{"cgroup.controllers", ""}, {"memory.max", "536870912\n"}}, 536870912},
      {"v2 beside v1 (hybrid)", "1:name=systemd:/\n0::/a\n", {{"unified/a/memory.max", "4096000\n"}}, 4096000},
      {"v1, among other controllers", "5:cpu,cpuacct:/x\n4:memory:/docker/abc\n0::/\n",
       {{"memory/docker/abc/memory.limit_in_bytes", "3221225472\n"}, {"memory/memory.limit_in_bytes", "9223372036854771712\n"}},
       3221225472},
      {"v1, the group's folder in another namespace", "4:memory:/slurm/uid_0/job_7\n",
       {{"memory/memory.limit_in_bytes", "2147483648\n"}}, 2147483648},
      {"v1, no limit", "4:memory:/\n", {{"memory/memory.limit_in_bytes", "9223372036854771712\n"}}, 0},
      {"damaged texts", "0::/g\n", {{"cgroup.controllers", ""}, {"g/memory.max", "12ab\n"}, {"memory.max", "-5\n"}}, 0},
      {"no groups at all", "", {}, 0},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so that no limit file of an earlier one is found by the next.
    TempFolder mount;
    for (const auto& [relative, text] : c.files) mount.Write(relative, text);
    EXPECT_EQ(ControlGroupMemoryLimitIn(c.procSelfCgroup, mount.Path()), c.limit) << c.name;
  }
}

}  // namespace
}  // namespace talvik::testing
