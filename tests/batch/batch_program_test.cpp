// The program itself: exit codes, usage text, and quiet output on a pipe.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>

#include "road/file_type.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

struct Result {
  int status = -1;
  std::string output;  // standard output and standard error together
};

Result RunProgram(const std::string& arguments) {
  const std::string command = std::string(TALVIK_BATCH_PROGRAM) + " " + arguments + " 2>&1";
  Result result;
  std::FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer;
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(BatchProgram, ExitCodesAndTexts) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, pf24bit);
  const std::string out = "'" + folder.Text() + "/out'";
  const std::string a = "'" + folder.Text() + "/a.png'";

  const Result help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: talvik-batch"), std::string::npos);
  EXPECT_EQ(RunProgram("--version").output, "talvik-batch 1.0\n");

  const Result usage = RunProgram("--depth 12 --out " + out + " " + a);
  EXPECT_EQ(usage.status, 2);
  EXPECT_NE(usage.output.find("--depth takes 24, 32 or auto"), std::string::npos);
  EXPECT_NE(usage.output.find("Usage:"), std::string::npos);

  const Result ok = RunProgram("--width 2 --out " + out + " " + a);
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.output, "");  // nothing but errors on a pipe

  const Result failed = RunProgram("--out " + out + " " + a + " '" + folder.Text() + "/nope.png'");
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output, folder.Text() + "/nope.png: Unable to open file \"" + folder.Text() + "/nope.png\"\n");
}

}  // namespace
}  // namespace talvik::testing
