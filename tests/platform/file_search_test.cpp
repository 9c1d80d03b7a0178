#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_names.h"
#include "platform/file_search.h"
#include "tests/support/temp_folder.h"

namespace talvik {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

TEST(MatchesMask, StarMatchesAnyRunAndTheRestLiterallyWithoutCase) {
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
                           "árvíztűrő.png"})
    folder.Write(name, "x");
  folder.Write("e.png/inner.png", "x");  // a subfolder named like a match, with a match inside

  const std::vector<std::string> found = FindFiles(folder.Text(), "*.png");
  const std::string prefix = folder.Text() + "/";
  EXPECT_EQ(Sorted(found), Sorted({prefix + "a.png", prefix + "B.PNG", prefix + "c.PnG", prefix + ".png",
                                   prefix + ".hidden.png", prefix + "árvíztűrő.png"}));

  std::vector<std::string> systemOrder;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    if (!entry.is_directory() && MatchesMask(Utf8FromPath(entry.path().filename()), "*.png"))
      systemOrder.push_back(prefix + Utf8FromPath(entry.path().filename()));
  EXPECT_EQ(found, systemOrder);  // not sorted: as the system enumerates
}

TEST(FindFiles, TrailingSeparatorIsNotDoubledAndMissingFoldersGiveNothing) {
  TempFolder folder;
  folder.Write("x.bmp", "x");
  EXPECT_EQ(FindFiles(folder.Text() + "/", "*.bmp"), std::vector<std::string>{folder.Text() + "/x.bmp"});
  EXPECT_TRUE(FindFiles(folder.Text() + "/nincs", "*.bmp").empty());
  EXPECT_TRUE(FindFiles((folder.Path() / "x.bmp").string(), "*.bmp").empty());
  EXPECT_TRUE(FindFiles("", "*.bmp").empty());
}

TEST(FileNameOfPath, TailFromTheLastSeparator) {
  const struct {
    const char* path;
    const char* tail;
  } cases[] = {{"C:\\Pictures\\holiday.png", "\\holiday.png"},
               {"C:/a/b.jpg", "/b.jpg"},
               {"C:\\mixed/dir\\x.bmp", "\\x.bmp"},
               {"noseparator.png", "noseparator.png"},
               {"/", "/"},
               {"", ""},
               {"/mappa/árvíztűrő.png", "/árvíztűrő.png"}};
  for (const auto& c : cases) EXPECT_EQ(FileNameOfPath(c.path), c.tail) << c.path;
  const std::string longPath = std::string(70000, 'a') + "/z.png";
  EXPECT_EQ(FileNameOfPath(longPath), "/z.png");
}

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable) {
  const fs::path folder = ProgramFolder();
  EXPECT_TRUE(fs::exists(folder / "platform_tests"));
  const fs::path before = fs::current_path();
  fs::current_path(fs::temp_directory_path());
  EXPECT_EQ(ProgramFolder(), folder);
  fs::current_path(before);
}

}  // namespace
}  // namespace talvik
