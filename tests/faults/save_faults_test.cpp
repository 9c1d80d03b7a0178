// A save that cannot complete reports why, changes no source, overwrites no
// existing file and leaves no partial file behind: an output folder that
// cannot hold files, one that is read-only, a full disk, a file size limit,
// and an output folder that disappears between two files.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "road/file_type.h"
#include "imaging/file_stream.h"
#include "tests/faults/fault_support.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

const std::string kPrecious = "precious bytes of an earlier result";
constexpr const char* kWriteError = "Stream write error";
constexpr rlim_t kFileSizeLimit = 4096;
constexpr const char* kSmallTmpfs = "size=64k";

std::string CannotCreate(const fs::path& path) { return "Unable to create file \"" + PathText(path) + "\""; }

// What a child reports: the save's message, then the output folder's files.
std::string Report(const std::string& message, const fs::path& folder) {
  std::string report = message + "\n";
  for (const auto& [name, bytes] : ContentOf(folder)) report += name + " " + std::to_string(bytes.size()) + "\n";
  return report;
}

std::string PreciousOnly(const std::string& name) {
  return name + " " + std::to_string(kPrecious.size()) + "\n";
}

class SaveFault : public ::testing::Test {
protected:
  void SetUp() override { sourcesBefore = ContentOf(sources.Path()); }
  void TearDown() override { EXPECT_EQ(ContentOf(sources.Path()), sourcesBefore) << "a source changed"; }

  // A 400 x 300 BMP result: about 360 KB, more than the small limits hold.
  ResizeRequest LargeBmpRequest() const {
    ResizeRequest request = sources.Request("holiday.png", FileType::Bmp);
    request.widthText = "400";
    request.heightText = "300";
    return request;
  }

  SourceFolder sources;
  FolderContent sourcesBefore;
  TempFolder output;
};

// Running as root, permission bits stop nothing; a folder below a regular
// file cannot exist for anyone.
TEST_F(SaveFault, OutputFolderBelowARegularFile) {
  const fs::path folder = output.Write("not-a-folder", kPrecious) / "results";
  EXPECT_EQ(MessageOf([&] { ResizeAndSave(sources.Request("holiday.jpg", FileType::Jpeg), folder); }),
            CannotCreate(folder / "holiday.jpg"));
  EXPECT_EQ(ContentOf(output.Path()), (FolderContent{{"not-a-folder", kPrecious}}));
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

TEST_F(SaveFault, OutputFolderRemovedBetweenFiles) {
  const fs::path folder = output.Path() / "results";
  fs::create_directory(folder);
  const fs::path first = ResizeAndSave(sources.Request("holiday.png", FileType::Png), folder);
  const fs::path moved = output.Path() / "moved";
  fs::rename(folder, moved);
  EXPECT_EQ(MessageOf([&] { ResizeAndSave(sources.Request("holiday.jpg", FileType::Jpeg), folder); }),
            CannotCreate(folder / "holiday.jpg"));
  EXPECT_FALSE(fs::exists(folder));
  const FolderContent kept = ContentOf(moved);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.begin()->first, first.filename().string());
}

}  // namespace
}  // namespace talvik::testing
