// Saving under faults that need a child process with mounts or limits of
// its own: a read-only output folder, a full disk, a file size limit and an
// address-space limit. A save that cannot complete reports why, overwrites
// no existing file and leaves no partial file behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

#include "road/resize_file.h"
#include "tests/faults/child_process.h"
#include "tests/faults/save_fault_fixture.h"
#include "tools/batch/result_saver.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr rlim_t kFileSizeLimit = 4096;
// Room left for allocations above what a child has mapped when it starts:
// far less than a result of 11585 x 11585 takes (over 400 MB a raster).
constexpr rlim_t kSpareAddressSpace = rlim_t{256} << 20;
constexpr const char* kHugeSide = "11585";

// The address space the process has mapped now, in bytes.
rlim_t MappedBytes() {
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}
constexpr const char* kSmallTmpfs = "size=64k";

// What a child reports: the save's message, then the output folder's files.
std::string Report(const std::string& message, const fs::path& folder) {
  std::string report = message + "\n";
  for (const auto& [name, bytes] : ContentOf(folder)) report += name + " " + std::to_string(bytes.size()) + "\n";
  return report;
}

std::string PreciousOnly(const std::string& name) {
  return name + " " + std::to_string(kPrecious.size()) + "\n";
}

TEST_F(SaveFault, ReadOnlyOutputFolder) {
  output.Write("holiday.bmp", kPrecious);
  const std::string report = RunInChild([&] {
    if (std::string reason = EnterPrivateMounts(); !reason.empty()) return "skip: " + reason;
    const char* folder = output.Path().c_str();
    if (mount(folder, folder, nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      return std::string("skip: no read-only bind mount: ") + std::strerror(errno);
    return Report(MessageOf([&] { ResizeAndSave(sources.Request("holiday.bmp", FileType::Bmp), output.Path()); }),
                  output.Path());
  });
  if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, CannotCreate(output.Path() / "holiday0.bmp") + "\n" + PreciousOnly("holiday.bmp"));
  EXPECT_EQ(ContentOf(output.Path()), (FolderContent{{"holiday.bmp", kPrecious}}));
}

// A small tmpfs over the output folder fills up while the result is written.
TEST_F(SaveFault, FullDisk) {
  const std::string report = RunInChild([&] {
    if (std::string reason = EnterPrivateMounts(); !reason.empty()) return "skip: " + reason;
    if (mount("tmpfs", output.Path().c_str(), "tmpfs", 0, kSmallTmpfs) != 0)
      return std::string("skip: no tmpfs mount: ") + std::strerror(errno);
    output.Write("holiday.bmp", kPrecious);
    return Report(MessageOf([&] { ResizeAndSave(LargeBmpRequest(), output.Path()); }), output.Path());
  });
  if (report.rfind("skip: ", 0) == 0) GTEST_SKIP() << report;
  EXPECT_EQ(report, std::string(kWriteError) + "\n" + PreciousOnly("holiday.bmp"));
}

// The same failure where no mount is possible: a file size limit (the signal
// it raises is ignored, so the write fails instead of ending the process).
TEST_F(SaveFault, FileSizeLimit) {
  output.Write("holiday.bmp", kPrecious);
  const std::string report = RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
    return Report(MessageOf([&] { ResizeAndSave(LargeBmpRequest(), output.Path()); }), output.Path());
  });
  EXPECT_EQ(report, std::string(kWriteError) + "\n" + PreciousOnly("holiday.bmp"));
}

// Asked to overwrite, a save whose write fails leaves the file it would
// have replaced under its name with its bytes, and no temporary file.
TEST_F(SaveFault, AnOverwriteThatFailsKeepsTheFileItWouldReplace) {
  output.Write("holiday.bmp", kPrecious);
  const std::string report = RunInChild([&] {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("setrlimit failed");
    EncodedResult result;
    ResizeToMemory(LargeBmpRequest(), result);
    ResultSaver saver(output.Path(), nullptr);
    const ResultName name{output.Path(), "holiday", "bmp", Numbering::Window};
    SaveChoices overwrite;
    overwrite.onExist = OnExist::Overwrite;
    return Report(MessageOf([&] { saver.Save("holiday.png", name, result, overwrite); }), output.Path());
  });
  EXPECT_EQ(report, std::string(kWriteError) + "\n" + PreciousOnly("holiday.bmp"));
}

// Running out of memory is told in the user's words, with the size the
// result would have had, on both roads. The sanitizers' allocator ends the
// program where an allocation fails instead of raising, so this runs in
// builds without it.
TEST_F(SaveFault, NotEnoughMemoryNamesTheResultSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator does not raise when memory runs out";
#endif
  for (bool thumbnail : {false, true}) {
    ResizeRequest request = sources.Request("holiday.png", FileType::Bmp);
    request.width = request.height = SideChoice::FromText(kHugeSide);
    if (thumbnail) request.filter = ResampleFilter::Lanczos3;
    const std::string report = RunInChild([&] {
      const rlim_t room = MappedBytes() + kSpareAddressSpace;
      const rlimit limit{room, room};
      if (setrlimit(RLIMIT_AS, &limit) != 0) return std::string("setrlimit failed");
      return Report(MessageOf([&] { ResizeAndSave(request, output.Path()); }), output.Path());
    });
    EXPECT_EQ(report, std::string("Not enough memory for ") + kHugeSide + " x " + kHugeSide + "\n")
        << (thumbnail ? "resampling road" : "window road");
  }
}

}  // namespace
}  // namespace talvik::testing
