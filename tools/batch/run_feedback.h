// What a run tells as it goes, besides its errors and warnings: how many
// sources it has, each source as it is settled, and its end. The run calls
// these from the one thread that saves, in the sources' order; the
// program's console shows them (tools/batch/console_feedback.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvik {

struct SettledSource {
  enum class Status {
    Done,        // its result is written (or, in a dry run, would be)
    Failed,      // an error was reported for it
    DoneBefore,  // skipped: an earlier run of the journal did it
    Exists,      // skipped: its result's name is taken (--on-exist skip)
  };
  Status status = Status::Done;
  std::string source;          // as the run names it
  std::string result;          // the result's path, "" for standard output or none
  uint64_t width = 0;          // the result's size and type, where known
  uint64_t height = 0;
  std::string format;
  uint64_t sourceBytes = 0;    // what was read
  uint64_t resultBytes = 0;    // what was written
  bool replaced = false;       // the result replaced a file of its name
};

class RunFeedback {
public:
  virtual ~RunFeedback() = default;
  // Whether the count of sources is shown: the run then counts the
  // sources of its command line first, beside its work.
  virtual bool ShowsCount() const = 0;
  // The count of sources known so far; `all`: that is every source.
  virtual void Counted(size_t total, bool all) = 0;
  virtual void Settled(const SettledSource& source) = 0;
  // The run has ended (also when it stopped early on a failure of its own).
  virtual void Finished() = 0;
};

}  // namespace talvik
