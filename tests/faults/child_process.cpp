/*
 * Carries a text answer from a forked child to its parent through a pipe. The child runs the body,
 * writes the answer and exits; the parent reads to end of file, then collects the exit status.
 */
#include "tests/faults/child_process.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

namespace talvik::testing {

namespace {

void WriteAll(int descriptor, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = write(descriptor, text.data() + done, text.size() - done);
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

std::string ReadAll(int descriptor) {
  std::string text;
  char buffer[4096];
  ssize_t got;
  while ((got = read(descriptor, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  return text;
}

}  // namespace

std::string RunInChild(const std::function<std::string()>& body) {
  int channel[2];
  if (pipe(channel) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    std::string answer;
    try {
      answer = body();
    } catch (const std::exception& e) {
      answer = std::string("raised: ") + e.what();
    }
    WriteAll(channel[1], answer);
    close(channel[1]);
    _exit(0);
  }
  // While the parent held this write end open, its own read would never see end of file.
  close(channel[1]);
  // Reading comes before waitpid, as a child whose answer overfills the pipe blocks until it is
  // drained.
  std::string answer = ReadAll(channel[0]);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer += " [child ended abnormally]";
  return answer;
}

std::string EnterPrivateMounts() {
  if (unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + std::strerror(errno);
  // Mounts copied into a new namespace keep their propagation type, so shared ones would still
  // pass changes back to the parent's.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return std::string("mounts cannot be made private: ") + std::strerror(errno);
  return "";
}

}  // namespace talvik::testing
