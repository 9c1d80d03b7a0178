// talvik-batch as its users type it: folders spelled any way, name
// templates, standard input and output, names already taken, dates, what a
// run says, dry runs, and Windows wildcards. Each through the program.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "codecs/format_registry.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "platform/picture.h"
#include "road/file_type.h"
#include "tests/batch/program_run.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// A PNG file's width and height: the big-endian words at bytes 16 and 20.
std::pair<int, int> PngSize(const std::string& bytes) {
  const auto word = [&](size_t at) {
    int value = 0;
    for (size_t i = at; i < at + 4 && i < bytes.size(); ++i) value = value * 256 + static_cast<uint8_t>(bytes[i]);
    return value;
  };
  return {word(16), word(20)};
}

bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

bool HoldsLine(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

class BatchCli : public ::testing::Test {
protected:
  void SetUp() override {
    WriteImageFile(src.Path() / "a.png", FileType::Png, 8, 6, PixelFormat::pf24bit);
    WriteImageFile(src.Path() / "b.bmp", FileType::Bmp, 6, 8, PixelFormat::pf24bit);
  }
  std::string Src(const std::string& name) const { return ShellQuoted(Utf8FromPath(src.Path() / name)); }
  std::string Out(const std::string& name = "") const {
    return ShellQuoted(name.empty() ? out.Text() : Utf8FromPath(out.Path() / PathFromUtf8(name)));
  }

  TempFolder src;
  TempFolder out;
};

// "." and every other spelling of a folder take results, in the working
// folder as anywhere; a result beside its source never replaces it.
TEST_F(BatchCli, AnySpellingOfAFolderTakesTheResults) {
  const std::string source = ReadFileBytes(src.Path() / "a.png");
  for (const std::string folder : {".", "./", "o", "o/", "./o//", "o/."}) {
    const ProgramResult run = RunProgramIn(src.Path(), "-q --width 4 --out " + folder + " a.png");
    EXPECT_EQ(run.status, 0) << folder << ": " << run.output;
  }
  EXPECT_EQ(ReadFileBytes(src.Path() / "a.png"), source);
  EXPECT_EQ(PngSize(ReadFileBytes(src.Path() / "a-1.png")), std::make_pair(4, 3));
  EXPECT_TRUE(fs::exists(src.Path() / "a-2.png"));
  for (const char* name : {"a.png", "a-1.png", "a-2.png", "a-3.png"}) EXPECT_TRUE(fs::exists(src.Path() / "o" / name));
}

// Templates name each result from its fields; a name without fields is
// exactly the file written, in the type of its extension; a name without an
// extension gets its type's.
TEST_F(BatchCli, TemplatesNameTheResults) {
  fs::create_directories(src.Path() / "sub");
  WriteImageFile(src.Path() / "sub" / "c.png", FileType::Png, 10, 10, PixelFormat::pf24bit);
  ProgramResult run = RunProgram("-q --recursive --width 4 -o " + Out("{dir}/{stem}_{width}x{height}.png") + " " +
                                 ShellQuoted(src.Text()));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(PngSize(ReadFileBytes(out.Path() / "a_4x3.png")), std::make_pair(4, 3));
  EXPECT_TRUE(fs::exists(out.Path() / "b_4x5.png"));
  EXPECT_TRUE(fs::exists(out.Path() / "sub" / "c_4x4.png"));

  run = RunProgram("-q --out " + Out("n") + " -o {index}-{stem}.{ext} " + Src("b.bmp") + " " + Src("a.png"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(out.Path() / "n" / "1-b.bmp"));
  EXPECT_TRUE(fs::exists(out.Path() / "n" / "2-a.png"));

  run = RunProgram("-q -o " + Out("one/small.bmp") + " " + Src("a.png"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(ReadFileBytes(out.Path() / "one" / "small.bmp").substr(0, 2), "BM");
  EXPECT_EQ(TreeContents(out.Path() / "one").size(), 1u);
  // A folder of two pictures gives one of them that name, and fails the other.
  const std::string one = Utf8FromPath(out.Path() / PathFromUtf8("two/small.bmp"));
  run = RunProgram("-q -o " + ShellQuoted(one) + " " + ShellQuoted(src.Text()));
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find(": --output \"" + one + "\" names one file, which an earlier source takes\n"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(TreeContents(out.Path() / "two").size(), 1u);

  run = RunProgram("-q -o " + Out("{stem}_t") + " " + Src("a.png"));
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(out.Path() / "a_t.png"));
}

// "-" reads the picture from standard input, "-o -" writes the one result
// to standard output and nothing else there.
TEST_F(BatchCli, StandardInputAndOutput) {
  const fs::path written = out.Path() / "piped.png";
  const ProgramResult piped = RunProgramPiped("-q --width 4 -o - -", src.Path() / "a.png", written);
  ASSERT_EQ(piped.status, 0) << piped.output;
  EXPECT_EQ(piped.output, "");
  const std::string bytes = ReadFileBytes(written);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
  EXPECT_EQ(PngSize(bytes), std::make_pair(4, 3));

  const ProgramResult named = RunProgramPiped("-q --out " + Out("in") + " -", src.Path() / "b.bmp", out.Path() / "x");
  ASSERT_EQ(named.status, 0) << named.output;
  EXPECT_TRUE(fs::exists(out.Path() / "in" / "stdin.bmp"));
  EXPECT_EQ(fs::file_size(out.Path() / "x"), 0u);

  const ProgramResult broken = RunProgramPiped("-q -o - -", src.Write("nothing", "no picture"), out.Path() / "y");
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.output, "-: Not a picture of a known format (" + ReadableFormatNames() + ")\n");
}

// A taken name: numbered after a separator, replaced whole, skipped before
// any work, or failed; a source of the run is never replaced.
TEST_F(BatchCli, ATakenNameIsNumberedReplacedSkippedOrRefused) {
  out.Write("a.png", "old");
  const std::string run = "--width 4 --out " + Out() + " " + Src("a.png");
  ProgramResult result = RunProgram("-q " + run);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(ReadFileBytes(out.Path() / "a.png"), "old");
  EXPECT_TRUE(fs::exists(out.Path() / "a-1.png"));

  result = RunProgram("--on-exist skip " + run);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(StartsWith(result.output, "talvik-batch: 0 done, 0 failed, 1 skipped (1 result exists); 0 B in, 0 B out;"))
      << result.output;
  EXPECT_EQ(ReadFileBytes(out.Path() / "a.png"), "old");
  result = RunProgram("-n --on-exist skip " + run);
  EXPECT_TRUE(HoldsLine(result.output, Utf8FromPath(src.Path() / "a.png") + ": skipped, " +
                                           Utf8FromPath(out.Path() / "a.png") + " exists"))
      << result.output;

  result = RunProgram("-q --on-exist=fail " + run);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, Utf8FromPath(src.Path() / "a.png") + ": Unable to create file \"" +
                               Utf8FromPath(out.Path() / "a.png") + "\": it exists\n");

  result = RunProgram("-v --on-exist overwrite " + run);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find(" -> " + Utf8FromPath(out.Path() / "a.png") + " (4 x 3 PNG, "), std::string::npos);
  EXPECT_NE(result.output.find(", replaced)\n"), std::string::npos) << result.output;
  EXPECT_EQ(ReadFileBytes(out.Path() / "a.png"), ReadFileBytes(out.Path() / "a-1.png"));
  EXPECT_EQ(TreeContents(out.Path()).size(), 2u);  // no temporary file left

  // Into the sources' own folder: a.png's result is a.png itself, and b.bmp's
  // would be a.png's neighbour b.png, which is no source; a.bmp's would be a.png.
  WriteImageFile(src.Path() / "a.bmp", FileType::Bmp, 5, 5, PixelFormat::pf24bit);
  const auto before = TreeContents(src.Path());
  result = RunProgram("-q --on-exist overwrite --to png --out " + ShellQuoted(src.Text()) + " " + ShellQuoted(src.Text()));
  EXPECT_EQ(result.status, 1);
  const std::string refused = ": Unable to create file \"" + Utf8FromPath(src.Path() / "a.png") +
                              "\": it is a source of this run\n";
  EXPECT_NE(result.output.find(Utf8FromPath(src.Path() / "a.png") + refused), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(Utf8FromPath(src.Path() / "a.bmp") + refused), std::string::npos) << result.output;
  for (const auto& [name, bytes] : before) EXPECT_EQ(ReadFileBytes(src.Path() / PathFromUtf8(name)), bytes) << name;
  EXPECT_TRUE(fs::exists(src.Path() / "b.png"));
}

TEST_F(BatchCli, KeepDatesGivesEachResultItsSourcesTime) {
  // Whole seconds, which every file system keeps.
  const fs::file_time_type date =
      std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24 * 400));
  fs::last_write_time(src.Path() / "a.png", date);
  ASSERT_EQ(RunProgram("-q --keep-dates --out " + Out("kept") + " " + Src("a.png")).status, 0);
  ASSERT_EQ(RunProgram("-q --out " + Out("new") + " " + Src("a.png")).status, 0);
  EXPECT_EQ(fs::last_write_time(out.Path() / "kept" / "a.png"), date);
  EXPECT_GT(fs::last_write_time(out.Path() / "new" / "a.png"), date);
}

// The progress as plain lines with --progress, a line a file with -v,
// nothing but errors with -q, and a dry run's plan on standard output.
TEST_F(BatchCli, WhatARunSays) {
  const std::string sources = Src("a.png") + " " + Src("b.bmp");
  ProgramResult result = RunProgram("--progress --width 4 --out " + Out("p") + " " + sources);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_TRUE(std::regex_search(result.output, std::regex("talvik-batch: 2/2 files, [0-9.]+ files/s\n"))) << result.output;
  EXPECT_TRUE(StartsWith(result.output.substr(result.output.rfind("talvik-batch: 2 done")),
                         "talvik-batch: 2 done, 0 failed, 0 skipped; "));

  result = RunProgram("-v --width 4 --out " + Out("v") + " " + sources);
  EXPECT_NE(result.output.find("talvik-batch: " + Utf8FromPath(src.Path() / "b.bmp") + " -> " +
                               Utf8FromPath(out.Path() / "v" / "b.bmp") + " (4 x 5 BMP, "),
            std::string::npos)
      << result.output;

  EXPECT_EQ(RunProgram("-q --width 4 --out " + Out("q") + " " + sources).output, "");

  result = RunProgram("-n --width 4 --out " + Out("dry") + " " + Src("a.png") + " " + Src("a.png"));
  EXPECT_EQ(result.status, 0);
  const std::string a = Utf8FromPath(src.Path() / "a.png");
  EXPECT_TRUE(HoldsLine(result.output, a + " -> " + Utf8FromPath(out.Path() / "dry" / "a.png") + " (4 x 3 PNG)"));
  EXPECT_TRUE(HoldsLine(result.output, a + " -> " + Utf8FromPath(out.Path() / "dry" / "a-1.png") + " (4 x 3 PNG)"));
  EXPECT_NE(result.output.find("talvik-batch: dry run: 2 to do, 0 failed, 0 skipped; "), std::string::npos);
  EXPECT_FALSE(fs::exists(out.Path() / "dry"));
}

// The Windows shell leaves wildcards to the program.
TEST_F(BatchCli, WildcardsAreExpandedOnWindows) {
#if !defined(_WIN32)
  GTEST_SKIP() << "this system's shells expand wildcards themselves";
#endif
  WriteImageFile(src.Path() / "IMG_0001.png", FileType::Png, 4, 4, PixelFormat::pf24bit);
  WriteImageFile(src.Path() / "img_0002.PNG", FileType::Png, 4, 4, PixelFormat::pf24bit);
  WriteImageFile(src.Path() / "IMG_0003.bmp", FileType::Bmp, 4, 4, PixelFormat::pf24bit);
  const std::string folder = Utf8FromPath(src.Path());
  ProgramResult result = RunProgram("-q --out " + Out() + " " + ShellQuoted(folder + "\\IMG_000?.png"));
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(TreeContents(out.Path()).size(), 2u);
  result = RunProgram("-q --out " + Out() + " " + ShellQuoted(folder + "\\*.gif"));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, folder + "\\*.gif: No file matches\n");
  EXPECT_NE(RunProgram("--help").output.find("thumbs\\{stem}.{ext}"), std::string::npos);
}

}  // namespace
}  // namespace talvik::testing
