// Jobs wait for memory rather than multiply it: a reservation that does not
// fit beside what other jobs hold waits until they return it, and a job
// larger than the whole budget runs once it would run alone.
#include "tools/batch/memory_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace talvik {
namespace {

// Reserves in a thread of its own and notes whether `returned` was already
// set when the reservation went through.
class WaitingJob {
public:
  WaitingJob(MemoryBudget& budget, uint64_t bytes, const std::atomic<bool>& returned)
      : thread_([&budget, bytes, &returned, this] {
          MemoryBudget::Reservation reservation = budget.Reserve(bytes);
          sawReturn_ = returned.load();
        }) {}
  // Waits for the reservation and answers whether it waited for the return.
  bool WaitedForTheReturn() {
    thread_.join();
    return sawReturn_;
  }

private:
  bool sawReturn_ = false;
  std::thread thread_;
};

TEST(MemoryBudget, AJobWaitsUntilTheMemoryItNeedsIsReturned) {
  MemoryBudget budget(1000);
  MemoryBudget::Reservation first = budget.Reserve(600);
  MemoryBudget::Reservation small = budget.Reserve(400);  // fits beside it
  small.Finish(0);
  std::atomic<bool> returned{false};
  WaitingJob second(budget, 600, returned);
  returned = true;
  first.Finish(0);
  EXPECT_TRUE(second.WaitedForTheReturn());
}

TEST(MemoryBudget, AJobLargerThanTheBudgetRunsAlone) {
  MemoryBudget budget(100);
  MemoryBudget::Reservation large = budget.Reserve(500);  // no other job runs
  std::atomic<bool> returned{false};
  WaitingJob beside(budget, 1, returned);
  returned = true;
  large = MemoryBudget::Reservation();
  EXPECT_TRUE(beside.WaitedForTheReturn());
}

// What a finished job keeps (its encoded result) still counts against jobs
// that would run beside a running one, until it is released.
TEST(MemoryBudget, KeptBytesCountUntilReleased) {
  MemoryBudget budget(1000);
  MemoryBudget::Reservation finished = budget.Reserve(900);
  finished.Finish(700);
  MemoryBudget::Reservation running = budget.Reserve(200);  // 900 held
  std::atomic<bool> returned{false};
  WaitingJob third(budget, 200, returned);
  returned = true;
  finished = MemoryBudget::Reservation();
  EXPECT_TRUE(third.WaitedForTheReturn());
}

// Half of what the process may use: the machine's memory, or a control
// group's smaller limit, which the 1 GiB floor must not overrun.
TEST(MemoryBudget, HalfOfThePhysicalMemoryOrOfALowerLimit) {
  constexpr uint64_t kGiB = uint64_t{1} << 30;
  const struct {
    uint64_t physical, limit, budget;
  } cases[] = {
      {16 * kGiB, 0, 8 * kGiB},        {16 * kGiB, 2 * kGiB, kGiB},     {16 * kGiB, kGiB / 2, kGiB / 4},
      {16 * kGiB, 32 * kGiB, 8 * kGiB}, {kGiB, 0, kGiB},                {0, 0, kGiB},
      {0, 3 * kGiB, 3 * kGiB / 2},      {16 * kGiB, 16 * kGiB, 8 * kGiB},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MemoryBudget::BudgetFor(c.physical, c.limit), c.budget) << c.physical << " " << c.limit;
}

}  // namespace
}  // namespace talvik
