/*
 * Checks how files are found and how their names are taken apart, on real temporary folders and on
 * tables of strings. Two kinds of matching are covered: MatchesMask, which FindFiles applies to
 * the names in a folder, and MatchesWildcards with MatchingPaths, which also know the question
 * mark. FindFiles must keep the order of the system's listing, so its result is compared with one
 * gathered here by direct system calls, while MatchingPaths must sort by name. Expectations that
 * differ between Windows and other systems are chosen when the tests are compiled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#endif

#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/wildcards.h"
#include "tests/support/temp_folder.h"

namespace talvik {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

// Takes its argument by value, so the caller's list keeps the order that a later check needs.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// The names of the folder's entries that are not folders, in the order the
// system's own listing calls give them.
std::vector<std::string> SystemListing(const fs::path& folder) {
  std::vector<std::string> names;
#if defined(_WIN32)
  WIN32_FIND_DATAW data;
  // The first call already delivers an entry, hence the loop that tests at its end. The entries
  // for the folder itself and its parent are directories and drop out by their attribute.
  const HANDLE search = FindFirstFileW((folder / L"*").c_str(), &data);
  // An unreadable folder gives an empty list and leaves no handle to close.
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(Utf8FromPath(data.cFileName));
  } while (FindNextFileW(search, &data));
  FindClose(search);
#else
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {
    struct stat info {};
    // The entry holds a bare name, so it is joined to the folder before the query. stat follows
    // links: one that leads to a folder is left out, and so is one that leads nowhere, as the call
    // fails.
    if (stat((folder / entry->d_name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) names.push_back(entry->d_name);
  }
  closedir(dir);
#endif
  return names;
}

TEST(MatchesMask, StarMatchesAnyRunAndTheRestLiterallyWithoutCase) {
  // A mask must cover the whole name, so "a.png.bak" fails "*.png" although it contains the text.
  // A star may stand for nothing, as in "ab" against "a*b*".
  const struct {
    const char* name;
    const char* mask;
    bool match;
  } cases[] = {
      {"a.png", "*.png", true},     {"PHOTO.PNG", "*.png", true}, {"a.Png", "*.png", true},
      {".png", "*.png", true},      {"a.png.bak", "*.png", false}, {"a.pngx", "*.png", false},
      {"apng", "*.png", false},     {"a.b.png", "*.png", true},   {"x.jpg", "*.jpg", true},
      {"x.jpeg", "*.jpg", false},   {"x.jpe", "*.jpg", false},    {"ab", "a*b*", true},
      {"", "*", true},              {"árvíztűrő.PNG", "*.png", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST(FindFiles, ListsMatchingFilesOfTheFolderOnlyInTheSystemsOrder) {
  TempFolder folder;
  for (const char* name : {"a.png", "B.PNG", "c.PnG", "d.jpg", ".png", ".hidden.png", "a.png.bak", "a.pngx",
                           "árvíztűrő.png", "Őszi ÉJ.png", "zöld.png", "Ünnep.PNG", "ábra.png"})
    folder.Write(name, "x");
  // Writing below the folder creates the subfolder. Neither the subfolder nor the file inside may
  // be listed.
  folder.Write("e.png/inner.png", "x");  // a subfolder named like a match, with a match inside
  folder.Write("ősz.png/belső.png", "x");

  const std::vector<std::string> found = FindFiles(folder.Text(), "*.png");
  const std::string prefix = folder.Text() + NativeSeparator();
  // Compared as sorted lists, since which files are found is one question and their order, checked
  // below, another.
  EXPECT_EQ(Sorted(found), Sorted({prefix + "a.png", prefix + "B.PNG", prefix + "c.PnG", prefix + ".png",
                                   prefix + ".hidden.png", prefix + "árvíztűrő.png", prefix + "Őszi ÉJ.png",
                                   prefix + "zöld.png", prefix + "Ünnep.PNG", prefix + "ábra.png"}));

  std::vector<std::string> systemOrder;
  for (const std::string& name : SystemListing(folder.Path()))
    if (MatchesMask(name, "*.png")) systemOrder.push_back(prefix + name);
  EXPECT_EQ(found, systemOrder);  // not sorted: as the system enumerates
}

TEST(FolderPrefix, AddsTheSystemsSeparatorUnlessOneEndsTheFolder) {
  // A "?" ending the expected prefix stands for the system's separator.
  const struct {
    const char* folder;
    const char* prefix;
  } cases[] = {
      {"", "?"}, {"/", "/"}, {"/kép", "/kép?"}, {"mappa/", "mappa/"},
#if defined(_WIN32)
      {"C:", "C:\\"}, {"C:\\", "C:\\"}, {"C:/", "C:/"}, {"C:\\Képek", "C:\\Képek\\"},
      {"\\\\szerver\\megosztás", "\\\\szerver\\megosztás\\"}, {"\\\\szerver\\megosztás\\", "\\\\szerver\\megosztás\\"},
      {"\\\\?\\C:\\x", "\\\\?\\C:\\x\\"}, {"mappa\\", "mappa\\"},
#else
      {"mappa\\", "mappa\\?"},  // a backslash is part of a name here
#endif
  };
  for (const auto& c : cases) {
    std::string expected = c.prefix;
    // On a system with "/" the expected "/kép?" becomes "/kép/". Just a final "?" is replaced, so
    // one inside a Windows path stays.
    if (!expected.empty() && expected.back() == '?') expected.back() = NativeSeparator();
    EXPECT_EQ(FolderPrefix(c.folder), expected) << c.folder;
  }
}

TEST(FindFiles, TrailingSeparatorIsNotDoubledAndMissingFoldersGiveNothing) {
  TempFolder folder;
  folder.Write("x.bmp", "x");
  // The slash given by the caller is kept as it is, even on Windows, where the system's own
  // separator is a backslash.
  EXPECT_EQ(FindFiles(folder.Text() + "/", "*.bmp"), std::vector<std::string>{folder.Text() + "/x.bmp"});
  EXPECT_TRUE(FindFiles(folder.Text() + "/nincs", "*.bmp").empty());
  // A file given in place of a folder yields an empty list, like a missing folder, and no
  // exception.
  EXPECT_TRUE(FindFiles((folder.Path() / "x.bmp").string(), "*.bmp").empty());
  EXPECT_TRUE(FindFiles("", "*.bmp").empty());
}

// A backslash is a separator on Windows only; elsewhere it belongs to the name.
TEST(FileNameOfPath, TailFromTheLastSeparator) {
#if defined(_WIN32)
  constexpr bool kBackslashSeparates = true;
#else
  constexpr bool kBackslashSeparates = false;
#endif
  // The tail keeps its separator: "C:/a/b.jpg" gives "/b.jpg". A path without one is returned
  // whole, and "/" alone is its own tail.
  const struct {
    const char* path;
    const char* tail;
  } cases[] = {{"C:\\Pictures\\holiday.png", kBackslashSeparates ? "\\holiday.png" : "C:\\Pictures\\holiday.png"},
               {"C:/a/b.jpg", "/b.jpg"},
               {"C:\\mixed/dir\\x.bmp", kBackslashSeparates ? "\\x.bmp" : "/dir\\x.bmp"},
               {"/photos/a\\x.jpg", kBackslashSeparates ? "\\x.jpg" : "/a\\x.jpg"},
               {"noseparator.png", "noseparator.png"},
               {"/", "/"},
               {"", ""},
               {"/mappa/árvíztűrő.png", "/árvíztűrő.png"}};
  for (const auto& c : cases) EXPECT_EQ(FileNameOfPath(c.path), c.tail) << c.path;
  // More characters than a 16-bit length can hold, with the separator near the end.
  const std::string longPath = std::string(70000, 'a') + "/z.png";
  EXPECT_EQ(FileNameOfPath(longPath), "/z.png");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  const fs::path folder = ProgramFolder();
  EXPECT_TRUE(fs::exists(folder / TALVIK_PLATFORM_TESTS_NAME));
  const fs::path before = fs::current_path();
  // The second call must give the same folder although the working directory has changed, so the
  // answer cannot rest on a relative path.
  fs::current_path(fs::temp_directory_path());
  EXPECT_EQ(ProgramFolder(), folder);
  // The working directory belongs to the whole process, so it is put back for the tests that
  // follow. The check above does not stop the test, so this line is reached when it fails too.
  fs::current_path(before);
}

TEST(Wildcards, StarAndQuestionMarkMatchRunsAndSingleCharacters) {
  const struct {
    std::u16string name;
    std::u16string pattern;
    bool match;
  } cases[] = {
      {u"IMG_0001.png", u"IMG_00??.png", true}, {u"IMG_00100.png", u"IMG_00??.png", false},
      {u"IMG_001.png", u"IMG_00??.png", false}, {u"a.b.c", u"*.c", true},
      {u"abc", u"a*b*c*", true},                 {u"ab", u"a?*", true},
      {u"", u"*", true},                         {u"", u"?", false},
      {u"\u00e1rv\u00edz.jpg", u"?rv?z.*", true},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesWildcards(c.name, c.pattern), c.match);
}

// The matches of a pattern's last part in its folder, by their names; on
// Windows in any letter case, as its file systems compare names.
TEST(Wildcards, MatchingPathsListsTheFolderInTheOrderOfTheNames) {
  TempFolder folder;
  // 0002 is written before 0001, so that the expected order cannot come from the order of
  // creation.
  for (const char* name : {"IMG_0002.png", "IMG_0001.png", "IMG_0003.bmp", "IMG_00100.png", "img_0004.png"})
    folder.Write(name, "x");
  const std::string prefix = FolderPrefix(folder.Text());
  std::vector<std::string> expected = {prefix + "IMG_0001.png", prefix + "IMG_0002.png"};
#if defined(_WIN32)
  expected.push_back(prefix + "img_0004.png");
  EXPECT_TRUE(HasWildcards(prefix + "IMG_00??.png"));
  // A question mark in the folder part does not count; only the last part of a path may hold a
  // pattern.
  EXPECT_FALSE(HasWildcards("C:\\photos?\\a.png"));
#else
  // Elsewhere a question mark can be part of an ordinary file name, so the path is not taken for a
  // pattern. MatchingPaths still expands it when called directly, as below.
  EXPECT_FALSE(HasWildcards(prefix + "IMG_00??.png"));
#endif
  EXPECT_EQ(MatchingPaths(prefix + "IMG_00??.png"), expected);
  EXPECT_TRUE(MatchingPaths(prefix + "*.gif").empty());
}

}  // namespace
}  // namespace talvik

