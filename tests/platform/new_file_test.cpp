// A result is written to a new file only: an existing name is never
// overwritten, and a write that fails removes the file it created.
#include <gtest/gtest.h>

#include <string>

#include "imaging/file_stream.h"
#include "platform/new_file.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kSmallFileLimit = 64 * 1024;
constexpr size_t kBigResult = 200000;

std::string MessageOf(const fs::path& path, MemoryStream& bytes) {
  try {
    WriteNewFile(path, bytes);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(NewFile, NeverOverwritesAnExistingName) {
  TempFolder folder;
  const fs::path existing = folder.Write("foglalt ő.png", "precious");
  MemoryStream bytes;
  bytes.Assign("new", 3);
  EXPECT_EQ(MessageOf(existing, bytes), "Unable to create file \"" + PathText(existing) + "\"");
  EXPECT_EQ(ReadFileBytes(existing), "precious");
#if defined(_WIN32)
  // Names differing only in letter case name the same file here.
  const fs::path otherCase = folder.Path() / fs::path(u8"FOGLALT Ő.PNG");
  EXPECT_EQ(MessageOf(otherCase, bytes), "Unable to create file \"" + PathText(otherCase) + "\"");
  EXPECT_EQ(ReadFileBytes(existing), "precious");
#endif
}

TEST(NewFile, FailedWriteRemovesItsFile) {
  const FileSizeLimit limit(kSmallFileLimit);
  if (!limit.Missing().empty()) GTEST_SKIP() << limit.Missing();
  TempFolder folder;
  MemoryStream big;
  big.Assign(std::string(kBigResult, 'x').data(), kBigResult);
  const fs::path target = folder.Path() / fs::path(u8"nagy ű.bmp");
  EXPECT_EQ(MessageOf(target, big), "Stream write error");
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace talvik::testing
