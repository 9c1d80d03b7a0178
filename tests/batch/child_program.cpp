/*
 * Starts the batch program with posix_spawn and keeps its process id and the write end of a pipe
 * to its standard input. A test sends input, closes it, and then waits for the end or kills the
 * program; the peak memory can be read only before Wait. Both members fall back to -1 once their
 * resource is given up, which lets the destructor clean up after any of these steps.
 */
#include "tests/batch/child_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string_view>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace talvik::testing {

ChildProgram::ChildProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                           const std::vector<std::string>& settings) {
  int channel[2];
  if (pipe(channel) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, channel[0], STDIN_FILENO);
  // If the child kept the write end of its own input, it would never see the end of that input,
  // even after CloseInput.
  posix_spawn_file_actions_addclose(&actions, channel[1]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  // Must come after standard output is opened, because it copies that descriptor. Both streams
  // then write through one open file.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const std::string program = BatchProgramPath();
  // These pointers borrow the strings' own memory, so the strings must live until the spawn call
  // returns. The casts only suit the parameter type; posix_spawn does not change the texts.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  // A setting replaces the test's own of the same name.
  const auto overridden = [&](const char* inherited) {
    // The comparison includes the "=", so a setting for "PATH" does not remove an inherited
    // "PATHEXT". Each setting must therefore contain one.
    for (const std::string& setting : settings)
      if (std::string_view(inherited).substr(0, setting.find('=') + 1) == setting.substr(0, setting.find('=') + 1))
        return true;
    return false;
  };
  std::vector<char*> environment;
  for (char** setting = environ; *setting != nullptr; ++setting)
    if (!overridden(*setting)) environment.push_back(*setting);
  for (const std::string& setting : settings) environment.push_back(const_cast<char*>(setting.c_str()));
  environment.push_back(nullptr);
  // The error number is returned, not left in errno.
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  close(channel[0]);
  input_ = channel[1];
  // The destructor does not run for an object whose constructor throws, so the pipe end is closed
  // here.
  if (failed != 0) {
    close(input_);
    throw std::runtime_error("cannot start " + program);
  }
}

ChildProgram::~ChildProgram() {
  CloseInput();
  if (pid_ > 0) {
    Kill();
    Wait();
  }
}

// One write may take only part of the bytes, so the loop goes on from where the last one stopped;
// a call interrupted by a signal is repeated.
void ChildProgram::Send(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(input_, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("the program's input is closed");
    done += static_cast<size_t>(written);
  }
}

void ChildProgram::CloseInput() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

void ChildProgram::Kill() {
  if (pid_ > 0) kill(pid_, SIGKILL);
}

// Does not close the input: a program that reads to the end of it needs CloseInput first, or this
// blocks. A second call returns the default ChildEnd.
ChildEnd ChildProgram::Wait() {
  ChildEnd end;
  if (pid_ <= 0) return end;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  // The system may reuse the id once the child is collected, so a later Kill must not find it
  // here.
  pid_ = -1;
  if (WIFEXITED(status)) end.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  return end;
}

long ChildProgram::PeakKiB() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  constexpr std::string_view kPeakField = "VmHWM:";
  // For a line such as "VmHWM:    5120 kB" the conversion skips the blanks, stops at the unit and
  // gives 5120. Without such a file or line the result is -1.
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, kPeakField.size(), kPeakField) == 0) return std::stol(line.substr(kPeakField.size()));
  return -1;
}

std::string BatchProgramPath() { return TALVIK_BATCH_PROGRAM; }

}  // namespace talvik::testing
