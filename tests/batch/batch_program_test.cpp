// The program itself: exit codes, usage text, what a run says on a pipe,
// and names with any letters on both sides of the command line.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

#include "codecs/format_registry.h"
#include "platform/file_names.h"
#include "road/file_type.h"
#include "tests/batch/program_run.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "talvik_version.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

using Result = ProgramResult;

// The one line every run ends with, whatever its numbers.
const std::regex kSummaryLine(
    "talvik-batch: [0-9]+ done, [0-9]+ failed, [0-9]+ skipped[^;]*; [0-9.]+ [kMG]?B in, [0-9.]+ [kMG]?B out; "
    "[0-9.]+ s\n");

std::string FileBytesText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

#if !defined(_WIN32)
// --to for each format beyond the window's, read back by the format
// library's own tool: tiffinfo, gifsicle, djxl (jxlinfo).
TEST(BatchProgram, WritesTheOtherFormatsAsTheirLibrariesToolsReadThem) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 40, 30, PixelFormat::pf32bit);
  const struct {
    const char* type;
    const char* extension;
    const char* tool;     // prints what it read; %s is the file
    const char* expected;  // in what it prints
  } cases[] = {{"tiff", "tif", "tiffinfo %s", "Image Width: 20 Image Length: 15"},
               {"tiff", "tif", "tiffinfo %s", "Bits/Sample: 16"},
               {"gif", "gif", "gifsicle --info %s", "logical screen 20x15"},
               {"jxl", "jxl", "jxlinfo %s", "JPEG XL image, 20x15"}};
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    const FormatDescription* format = FormatForExtension(c.extension);
    if (format == nullptr || !format->CanWrite()) continue;
    const std::string tool = std::string(c.tool).substr(0, std::string(c.tool).find(' '));
    if (std::system(("command -v " + tool + " >/dev/null").c_str()) != 0) continue;
    const std::string out = folder.Text() + "/out-" + std::to_string(run++);
    const std::string deep = std::string(c.expected).find("16") != std::string::npos ? " --depth 16" : "";
    const Result made = RunProgram("--size 20 --to " + std::string(c.type) + deep + " --out " + ShellQuoted(out) + " " +
                                   ShellQuoted(folder.Text() + "/a.png"));
    ASSERT_EQ(made.status, 0) << made.output;
    const std::string file = out + "/a." + c.extension;
    std::string command = c.tool;
    command.replace(command.find("%s"), 2, ShellQuoted(file));
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string printed;
    std::array<char, 4096> buffer;
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) printed.append(buffer.data(), n);
    EXPECT_EQ(pclose(pipe), 0) << printed;
    EXPECT_NE(printed.find(c.expected), std::string::npos) << printed;
  }
}
#endif

TEST(BatchProgram, ExitCodesAndTexts) {
  TempFolder folder;
  WriteImageFile(folder.Path() / "a.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  const std::string out = ShellQuoted(folder.Text() + "/out");
  const std::string a = ShellQuoted(folder.Text() + "/a.png");

  const Result help = RunProgram("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: talvik-batch"), std::string::npos);
  EXPECT_EQ(RunProgram("--version").output, "talvik-batch " TALVIK_VERSION "\n");

  // A usage error is one line naming the option, and the help stays away.
  const Result usage = RunProgram("--depth 12 --out " + out + " " + a);
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.output, "talvik-batch: --depth takes 24, 32, auto or 16, not \"12\"; see --help\n");
  const Result typo = RunProgram("--sise=800 --out " + out + " " + a);
  EXPECT_EQ(typo.status, 2);
  EXPECT_EQ(typo.output, "talvik-batch: unknown option --sise (did you mean --size?); see --help\n");

  // On a pipe a run says its errors and its summary, and nothing else.
  const Result ok = RunProgram("--width 2 --out " + out + " " + a);
  EXPECT_EQ(ok.status, 0);
  EXPECT_TRUE(std::regex_match(ok.output, kSummaryLine)) << ok.output;
  EXPECT_EQ(ok.output.rfind("talvik-batch: 1 done, 0 failed, 0 skipped; ", 0), 0u) << ok.output;

  const Result failed = RunProgram("-q --out " + out + " " + a + " " + ShellQuoted(folder.Text() + "/nope.png"));
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.output, folder.Text() + "/nope.png: Unable to open file \"" + folder.Text() + "/nope.png\"\n");
}

// Folder and file names, and the new base name, in Hungarian letters reach
// the program whole and name its results and messages.
TEST(BatchProgram, HungarianNamesOnBothSidesOfTheCommandLine) {
  TempFolder folder;
  const std::string sources = folder.Text() + "/forrás képek ÁÉÍÓÖŐÚÜŰ";
  const std::string out = folder.Text() + "/kimenet áéíóöőúüű";
  fs::create_directories(PathFromUtf8(sources));
  WriteImageFile(PathFromUtf8(sources + "/árvíztűrő tükörfúrógép 7.bmp"), FileType::Bmp, 6, 4, PixelFormat::pf24bit);
  const std::string missing = sources + "/nincs ilyen ő.png";

  const Result result = RunProgram("-q --as-window --width 3 --name őszi --out " + ShellQuoted(out) + " " +
                                   ShellQuoted(sources) + " " + ShellQuoted(missing));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, missing + ": Unable to open file \"" + missing + "\"\n");
  EXPECT_TRUE(fs::exists(PathFromUtf8(out + "/őszi7.bmp")));
  const Result thumbnail = RunProgram("-q --width 3 -o " + ShellQuoted(out + "/{stem} kicsi.png") + " " + ShellQuoted(sources));
  EXPECT_EQ(thumbnail.status, 0) << thumbnail.output;
  EXPECT_TRUE(fs::exists(PathFromUtf8(out + "/árvíztűrő tükörfúrógép 7 kicsi.png")));
}

// A JPEG file cut to a third still gives its thumbnail, with a warning on
// standard error and in the report; --strict fails it and writes nothing.
TEST(BatchProgram, ADamagedSourceWarnsAndFailsWhenStrict) {
  if (FormatNamed("JPEG") == nullptr) GTEST_SKIP() << "this build reads no JPEG";
  TempFolder folder;
  const fs::path whole = folder.Path() / "whole.jpg";
  WriteImageFile(whole, FileType::Jpeg, 96, 64, PixelFormat::pf24bit);
  const std::string bytes = FileBytesText(whole);
  const fs::path cut = folder.Write("cut.jpg", bytes.substr(0, bytes.size() / 3));
  const std::string source = Utf8FromPath(cut);
  const std::string out = folder.Text() + "/out";
  const std::string warning = "the file ends early; the missing part is grey";

  const Result warned = RunProgram("--size 32 --out " + ShellQuoted(out) + " " + ShellQuoted(source));
  EXPECT_EQ(warned.status, 0);
  EXPECT_EQ(warned.output.substr(0, warned.output.find('\n') + 1), "talvik-batch: " + source + ": warning: " + warning + "\n");
  EXPECT_TRUE(std::regex_match(warned.output.substr(warned.output.find('\n') + 1), kSummaryLine)) << warned.output;
  EXPECT_EQ(RunProgram("-q --size 32 --out " + ShellQuoted(out) + " " + ShellQuoted(source)).output, "");
  EXPECT_TRUE(fs::exists(PathFromUtf8(out + "/cut.jpg")));

  const Result report = RunProgram("--size 32 --report json --out " + ShellQuoted(out) + " " + ShellQuoted(source));
  EXPECT_NE(report.output.find("\"warnings\":[\"" + warning + "\"]"), std::string::npos) << report.output;

  const std::string strictOut = folder.Text() + "/strict";
  const Result strict = RunProgram("-q --size 32 --strict --out " + ShellQuoted(strictOut) + " " + ShellQuoted(source));
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(strict.output, source + ": " + warning + "\n");
  EXPECT_TRUE(fs::is_empty(PathFromUtf8(strictOut)));
}

}  // namespace
}  // namespace talvik::testing
