// Where a batch's sources come from: lists read a piece at a time, and
// folders walked with or without their subfolders.
#include <gtest/gtest.h>

#include <sstream>

#include "imaging/exception.h"
#include "platform/file_names.h"
#include "platform/file_search.h"
#include "tests/batch/flat_json.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"
#include "tools/batch/batch_run.h"
#include "tools/batch/input_list.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Every entry of the list, failures as "! reason".
std::vector<std::string> ListEntries(const fs::path& list, bool nullSeparated) {
  // The constructor opens the list, so a missing file throws here and not at the first entry.
  InputList reader(Utf8FromPath(list), nullSeparated);
  std::vector<std::string> entries;
  // An empty optional ends the list. An entry that failed does not: its reason is recorded and
  // reading goes on.
  while (std::optional<ListEntry> entry = reader.Next())
    entries.push_back(entry->failure.empty() ? entry->path : "! " + entry->failure);
  return entries;
}

// Makes the parent folders first, so a test can name a picture several levels down in one step.
void WritePicture(const fs::path& path, FileType type, int width, int height) {
  fs::create_directories(path.parent_path());
  WriteImageFile(path, type, width, height, PixelFormat::pf24bit);
}

TEST(InputList, EntriesOfLinesAndOfNulSeparatedLists) {
  TempFolder folder;
  // One byte over the limit and exactly at it: 65537 bytes are refused, 65536 are accepted.
  const std::string tooLong(kMaxListEntryBytes + 1, 'x');
  const std::string fitting(kMaxListEntryBytes, 'y');
  // In a list of lines, empty lines are dropped, a carriage return before the newline is removed,
  // and the last line needs no newline. In a NUL-separated list, newlines and carriage returns
  // belong to the name. That case gives its length, 13, because a plain literal would end at its
  // first NUL. The overlong entry costs only itself: "z" after it is still read.
  const struct {
    std::string bytes;
    bool nullSeparated;
    std::vector<std::string> entries;
  } cases[] = {
      {"a.png\n\nb c.jpg\r\nlast", false, {"a.png", "b c.jpg", "last"}},
      {"tab\there\n", false, {"tab\there"}},
      {std::string("a\0\0new\nline\r\0", 13), true, {"a", "new\nline\r"}},
      {tooLong + "\nz\n" + fitting, false, {"! entry 1 is longer than 65536 bytes", "z", fitting}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    const fs::path list = folder.Write("list", c.bytes);
    // The first 40 bytes name the case well enough; the longest would otherwise print more than
    // 128 KiB.
    EXPECT_EQ(ListEntries(list, c.nullSeparated), c.entries) << c.bytes.substr(0, 40);
  }
  EXPECT_THROW(InputList(Utf8FromPath(folder.Path() / "missing"), false), EFOpenError);
}

class FolderInputs : public ::testing::Test {
protected:
  int Run(const std::vector<std::string>& inputs, const fs::path& out, bool recursive, const std::string& list = {},
          bool asWindow = false) {
    BatchOptions options;
    options.asWindow = asWindow;
    options.width = 5;
    options.inputs = inputs;
    options.listFile = list;
    options.recursive = recursive;
    options.outputFolder = Utf8FromPath(out);
    errors.str("");
    return RunBatch(options, errors, nullptr);
  }

  TempFolder top;
  TempFolder output;
  std::ostringstream errors;
};

TEST_F(FolderInputs, RecursiveRunsKeepTheSubfoldersAndSayWhatTheySkipped) {
  WritePicture(top.Path() / "a.png", FileType::Png, 12, 8);
  WritePicture(top.Path() / "sub" / "b.bmp", FileType::Bmp, 9, 9);
  WritePicture(top.Path() / "sub" / "deeper" / "c.png", FileType::Png, 7, 5);
  top.Write("sub/notes.txt", "not a picture");
  fs::create_directories(top.Path() / "empty");

  // Without recursion, sub and empty are the two skipped entries. notes.txt is not counted, since
  // the folder it lies in is never entered.
  ASSERT_EQ(Run({top.Text()}, output.Path() / "flat", false), 0);
  EXPECT_EQ(errors.str(), top.Text() + ": skipped 2 entries (2 subfolder without --recursive)\n");
  EXPECT_EQ(TreeContents(output.Path() / "flat").size(), 1u);

  // Now both subfolders are entered and notes.txt becomes the one skipped entry. The empty folder
  // adds nothing to the count.
  ASSERT_EQ(Run({top.Text()}, output.Path() / "tree", true), 0);
  EXPECT_EQ(errors.str(), top.Text() + ": skipped 1 entry (1 not a picture of a known type)\n");
  const auto tree = TreeContents(output.Path() / "tree");
  EXPECT_EQ(tree.size(), 3u);
  // Results keep their place below the output folder, so files of the same name in different
  // subfolders do not meet.
  for (const char* name : {"a.png", "sub/b.bmp", "sub/deeper/c.png"}) EXPECT_TRUE(tree.count(name)) << name;
}

// A folder's file named as a picture is a source, however broken: it fails
// by its name and fails the run. Only files whose names say nothing about
// pictures are passed over, and counted; among them, a picture of another
// name is still found by its bytes.
TEST_F(FolderInputs, ABrokenPictureFailsByNameAndOtherFilesAreCounted) {
  WritePicture(top.Path() / "a.png", FileType::Png, 4, 4);
  WritePicture(top.Path() / "photo.data", FileType::Bmp, 4, 4);
  top.Write("c.PNG", "junk");
  top.Write("notes.txt", "not a picture");
  EXPECT_EQ(Run({top.Text()}, output.Path(), false), 1);
  const std::string broken = Utf8FromPath(top.Path() / "c.PNG");
  EXPECT_NE(errors.str().find(broken + ": Not a picture of a known format ("), std::string::npos) << errors.str();
  EXPECT_NE(errors.str().find(top.Text() + ": skipped 1 entry (1 not a picture of a known type)\n"),
            std::string::npos)
      << errors.str();
  EXPECT_EQ(TreeContents(output.Path()).size(), 2u);
}

// Results never feed a walk: the output folder inside the walked tree is not
// entered, and a folder whose results go into itself gives each source once.
TEST_F(FolderInputs, TheRunsOwnResultsAreNeverTakenAsSources) {
  WritePicture(top.Path() / "a.png", FileType::Png, 12, 8);
  WritePicture(top.Path() / "sub" / "b.png", FileType::Png, 9, 9);
  for (int i = 0; i < 20; ++i)
    WritePicture(top.Path() / "sub" / ("m" + std::to_string(i) + ".png"), FileType::Png, 6, 6);
  ASSERT_EQ(Run({top.Text()}, top.Path() / "thumbs", true), 0);
  EXPECT_EQ(errors.str(), top.Text() + ": skipped 1 entry (1 the output folder)\n");
  EXPECT_EQ(TreeContents(top.Path() / "thumbs").size(), 22u);
  fs::remove_all(top.Path() / "thumbs");

  const size_t before = TreeContents(top.Path()).size();
  ASSERT_EQ(Run({top.Text()}, top.Path(), true), 0);
  const auto after = TreeContents(top.Path());
  EXPECT_EQ(after.size(), 2 * before);
  EXPECT_TRUE(after.count("sub/b-1.png"));
  EXPECT_FALSE(after.count("sub/b-1-1.png"));
}

#if !defined(_WIN32)
// A backslash is a character of a name here: two names that differ before
// it give two results of their own, not one name cut at the backslash. The
// window's naming leaves it out, as it leaves out "/"; the thumbnail road
// keeps the name.
TEST_F(FolderInputs, ABackslashDoesNotCutTheName) {
  WritePicture(top.Path() / "a\\x.png", FileType::Png, 4, 4);
  WritePicture(top.Path() / "b\\x.png", FileType::Png, 4, 4);
  ASSERT_EQ(Run({top.Text()}, output.Path() / "window", false, {}, true), 0) << errors.str();
  const auto window = TreeContents(output.Path() / "window");
  EXPECT_EQ(window.size(), 2u);
  for (const char* name : {"ax.png", "bx.png"}) EXPECT_TRUE(window.count(name)) << name;
  ASSERT_EQ(Run({top.Text()}, output.Path() / "thumbnails", false), 0) << errors.str();
  const auto thumbnails = TreeContents(output.Path() / "thumbnails");
  EXPECT_EQ(thumbnails.size(), 2u);
  for (const char* name : {"a\\x.png", "b\\x.png"}) EXPECT_TRUE(thumbnails.count(name)) << name;
}

TEST_F(FolderInputs, LinksToFoldersAreNotFollowed) {
  WritePicture(top.Path() / "a.png", FileType::Png, 4, 4);
  fs::create_directory_symlink(top.Path(), top.Path() / "loop");
  ASSERT_EQ(Run({top.Text()}, output.Path(), true), 0);
  EXPECT_EQ(errors.str(), top.Text() + ": skipped 1 entry (1 link to a folder, not followed)\n");
  EXPECT_EQ(TreeContents(output.Path()).size(), 1u);
}

TEST_F(FolderInputs, UnreadableFoldersFailAndUnreadableSubfoldersAreCounted) {
  // Root can read a folder whatever its permissions, so the refusal tested here would not happen.
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
  WritePicture(top.Path() / "a.png", FileType::Png, 4, 4);
  fs::create_directories(top.Path() / "locked");
  fs::permissions(top.Path() / "locked", fs::perms::none);
  // The locked folder is met twice, with different outcomes. Found during the walk of its parent
  // it is merely counted as skipped; named as an input of its own it is a failure, and that makes
  // the status 1.
  EXPECT_EQ(Run({top.Text(), Utf8FromPath(top.Path() / "locked")}, output.Path(), true), 1);
  EXPECT_EQ(errors.str(), top.Text() + ": skipped 1 entry (1 cannot be read)\n" + Utf8FromPath(top.Path() / "locked") +
                              ": Unable to read folder\n");
}
#endif

// A list's folders expand as on the command line, after the command line's
// inputs and in the list's order; a list that cannot be opened fails.
TEST_F(FolderInputs, ListsFollowTheCommandLineAndExpandTheirFolders) {
  WritePicture(top.Path() / "dir" / "x.png", FileType::Png, 4, 4);
  WritePicture(top.Path() / "one.bmp", FileType::Bmp, 4, 4);
  // The list names a folder and then a file that does not exist, so it tests both the expansion
  // and the order around it.
  const fs::path list = top.Write("list.txt", Utf8FromPath(top.Path() / "dir") + "\n" + top.Text() + "/missing.png\n");
  BatchOptions options;
  options.inputs = {Utf8FromPath(top.Path() / "one.bmp")};
  options.listFile = Utf8FromPath(list);
  options.outputFolder = output.Text();
  options.jsonReport = true;
  std::ostringstream report;
  // The missing file makes the status 1, yet it still gets its line in the report.
  EXPECT_EQ(RunBatch(options, errors, nullptr, &report), 1);
  std::vector<std::string> sources;
  std::istringstream lines(report.str());
  // One JSON object a line. A line that does not parse makes value() throw, which fails the test.
  for (std::string line; std::getline(lines, line);) sources.push_back(ParseFlatJson(line).value()["source"]);
  // A path found by walking a folder is joined with the system's separator, while a path from the
  // list is reported as it was written.
  EXPECT_EQ(sources, (std::vector<std::string>{Utf8FromPath(top.Path() / "one.bmp"),
                                               Utf8FromPath(top.Path() / "dir") + NativeSeparator() + "x.png",
                                               top.Text() + "/missing.png"}));

  // There are no inputs besides the list, so the failure to open it is the whole output.
  EXPECT_EQ(Run({}, output.Path(), false, top.Text() + "/no-list.txt"), 1);
  EXPECT_EQ(errors.str(), top.Text() + "/no-list.txt: Unable to open file \"" + top.Text() + "/no-list.txt\"\n");
}

}  // namespace
}  // namespace talvik::testing
