// talvik-batch run as a process of its own, as a job runner starts it: its
// standard input from the test and its output into a file (POSIX systems
// only).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace talvik::testing {

struct ChildEnd {
  int exitStatus = -1;  // -1 when it did not exit by itself
  int signal = 0;       // the signal that ended it, or 0
};

class ChildProgram {
public:
  // Starts the program with the arguments; standard output and error go to
  // the file (appended), standard input comes from Send. The environment is
  // the test's, with the settings ("NAME=value") added.
  ChildProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output,
               const std::vector<std::string>& settings = {});
  ~ChildProgram();
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  void Send(const std::string& bytes);
  void CloseInput();
  void Kill();
  ChildEnd Wait();

  // The largest resident set the program has had since it started, in KiB;
  // -1 where the system does not tell (Linux's /proc does). Read while it
  // runs, it is the program's own: the peak a parent reads when its child
  // ends also counts the parent's memory at the time the child was made.
  long PeakKiB() const;

private:
  pid_t pid_ = -1;
  int input_ = -1;
};

// The built talvik-batch.
std::string BatchProgramPath();

}  // namespace talvik::testing
