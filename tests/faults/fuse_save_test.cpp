// Results saved onto a FUSE mount that refuses hard links and renames that
// refuse to replace, as mounts of object storage do: rclone's mount of a
// local folder, started by the test in a temporary folder and unmounted at
// its end. Every result appears whole under its name, with a journal and
// without, and nothing else is left. Skips, saying why, where the machine
// offers no FUSE (no usable /dev/fuse, no rclone or fusermount3).
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_names.h"
#include "tests/faults/fault_support.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_options.h"
#include "tools/batch/batch_run.h"

extern char** environ;

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr auto kMountWait = 15s;
constexpr auto kPoll = 50ms;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  return false;
}

pid_t Start(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

int RunToEnd(const std::vector<std::string>& arguments) {
  const pid_t pid = Start(arguments);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool Mounted(const fs::path& point) {
  std::ifstream mounts("/proc/self/mounts");
  for (std::string device, where, rest; mounts >> device >> where && std::getline(mounts, rest);)
    if (where == point.string()) return true;
  return false;
}

// rclone's mount of a local folder, the rclone process stopped by its PID.
class RcloneMount {
public:
  RcloneMount(const fs::path& backing, const fs::path& point, const fs::path& cache, const fs::path& log)
      : point_(point) {
    // Written files go to the backing folder a moment after they are
    // closed, as object storage takes them: a file renamed meanwhile goes
    // under its new name. (Uploading at once, rclone loses a file renamed
    // over another while that one is still being uploaded.)
    pid_ = Start({"rclone", "mount", "--config", "/dev/null", "--log-file", log.string(), "--vfs-cache-mode", "writes",
                  "--vfs-write-back", "2s", "--cache-dir", cache.string(), "--dir-cache-time", "0s", backing.string(),
                  point.string()});
    for (auto waited = 0ms; pid_ > 0 && waited < kMountWait; waited += kPoll) {
      if (Mounted(point)) return;
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(kPoll);
    }
  }
  // Unmounted, rclone ends by itself once its files are in the backing
  // folder; it is stopped only when it does not.
  ~RcloneMount() {
    if (pid_ <= 0) return;
    if (Mounted(point_)) RunToEnd({"fusermount3", "-u", point_.string()});
    for (auto waited = 0ms; waited < kMountWait; waited += kPoll) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      std::this_thread::sleep_for(kPoll);
    }
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  bool Ready() const { return pid_ > 0 && Mounted(point_); }

private:
  fs::path point_;
  pid_t pid_ = -1;
};

std::string WhyNoFuse() {
  if (access("/dev/fuse", R_OK | W_OK) != 0) return "/dev/fuse cannot be used here";
  for (const char* program : {"rclone", "fusermount3"})
    if (!OnPath(program)) return std::string(program) + " is not installed (Debian packages rclone and fuse3)";
  return "";
}

// Thumbnails of the sources folder into the output folder; the errors.
std::string Save(const std::string& output, const std::string& journal, const fs::path& sources) {
  BatchOptions options;
  options.inputs = {Utf8FromPath(sources)};
  options.outputFolder = output;
  options.journal = journal;
  options.size = ParseGeometry("10");
  options.filter = ResampleFilter::Lanczos3;
  std::ostringstream errors;
  const int status = RunBatch(options, errors, nullptr);
  return status == 0 ? errors.str() : "exit " + std::to_string(status) + ": " + errors.str();
}

TEST(FuseSave, ResultsAppearWholeWhereHardLinksAreRefused) {
  if (const std::string why = WhyNoFuse(); !why.empty()) GTEST_SKIP() << why;
  TempFolder folder;
  for (const char* name : {"backing", "mount", "cache", "sources"}) fs::create_directory(folder.Path() / name);
  for (const char* name : {"a.png", "b.bmp"})
    WriteImageFile(folder.Path() / "sources" / name, name[2] == 'p' ? FileType::Png : FileType::Bmp, 20, 10,
                   PixelFormat::pf24bit);
  {
    RcloneMount mount(folder.Path() / "backing", folder.Path() / "mount", folder.Path() / "cache",
                      folder.Path() / "rclone.log");
    if (!mount.Ready()) GTEST_SKIP() << "rclone could not mount a FUSE file system here";
    // A folder of its own: the probe is left where it is, since rclone may
    // still be storing it.
    fs::create_directory(folder.Path() / "mount" / "probe");
    const fs::path probe = folder.Path() / "mount" / "probe" / "file";
    std::ofstream(probe) << "probe";
    EXPECT_NE(link(probe.c_str(), (folder.Path() / "mount" / "probe" / "link").c_str()), 0) << "the mount links";

    for (const char* run : {"journaled", "plain"}) {
      SCOPED_TRACE(run);
      const std::string journal = run[0] == 'j' ? Utf8FromPath(folder.Path() / "journal") : "";
      EXPECT_EQ(Save(Utf8FromPath(folder.Path() / "mount" / run), journal, folder.Path() / "sources"), "");
    }
    EXPECT_EQ(Save(Utf8FromPath(folder.Path() / "local"), "", folder.Path() / "sources"), "");
    // Unmounted, rclone would keep what it has not stored yet for its next
    // mount: the test waits until the backing folder holds the results.
    for (auto waited = 0ms; waited < kMountWait; waited += kPoll) {
      const fs::path backing = folder.Path() / "backing";
      if (ContentOf(backing / "journaled").size() + ContentOf(backing / "plain").size() >= 4) break;
      std::this_thread::sleep_for(kPoll);
    }
  }
  const FolderContent local = ContentOf(folder.Path() / "local");
  ASSERT_EQ(local.size(), 2u);
  for (const char* run : {"journaled", "plain"}) {
    const FolderContent stored = ContentOf(folder.Path() / "backing" / run);
    std::string names;
    for (const auto& [name, bytes] : stored) names += " " + name + ":" + std::to_string(bytes.size());
    EXPECT_TRUE(stored == local) << run << names << "\n" << ReadFileBytes(folder.Path() / "rclone.log");
  }
}

}  // namespace
}  // namespace talvik::testing
