#include <gtest/gtest.h>

#include <functional>

#include "road/output_base_name.h"
#include "road/output_name.h"
#include "road/resize_file.h"
#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/file_names.h"
#include "tests/support/temp_folder.h"

namespace talvik {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The message of the EFCreateError the code raises ("" when it raises none).
std::string MessageOf(const std::function<void()>& code) {
  try {
    code();
  } catch (const EFCreateError& e) {
    return e.Message();
  }
  return "";
}

TEST(OutputBaseName, NamesFromTheEntryAndTheNewName) {
  const struct {
    const char* entry;
    const char* newName;
    const char* base;
  } cases[] = {
      {"\\holiday.png", "", "holiday"},
      {"/holiday.png", "", "holiday"},
      {"\\my.trip.jpg", "", "my"},
      {"\\.png", "", "_1"},
      {"\\IMG_0042.jpg", "trip", "trip0042"},
      {"\\photo.jpg", "trip", "trip_0"},
      {"\\a.b12.png", "x.y/z", "xyz12"},
      {"\\photo7.bmp", "...", "_7"},
      {"\\a.jpg", "trip", "trip_0"},
      {"\\7.png", "n", "n7"},
      {"\\árvíztűrő.png", "", "árvíztűrő"},
      {"\\kép2.png", "új\\név", "újnév2"},
      {"\\12.png", "", "12"},
      // Characters that cannot stand in a file name on Windows go too.
      {"\\a.png", "D:", "D_0"},
      {"\\b3.png", "<a>:\"b\"|c?*", "abc3"},
      {"\\c.png", "x\ty\x01z\x1f", "xyz_0"},
      {"\\d.png", "C:\\Windows", "CWindows_0"},
      {"\\e9.png", "::", "_9"},
  };
  for (const auto& c : cases) EXPECT_EQ(OutputBaseName(c.entry, c.newName), c.base) << c.entry << " / " << c.newName;
}

TEST(ChooseOutputPath, NumbersFromZeroAndNeverReusesATakenName) {
  TempFolder folder;
  EXPECT_EQ(ChooseOutputPath(folder.Path(), "holiday", "png"), folder.Path() / "holiday.png");
  folder.Write("holiday.png", "x");
  EXPECT_EQ(ChooseOutputPath(folder.Path(), "holiday", "png"), folder.Path() / "holiday0.png");
  folder.Write("holiday0.png", "x");
  EXPECT_EQ(ChooseOutputPath(folder.Path(), "holiday", "png"), folder.Path() / "holiday1.png");
  // A folder under the name counts as taken too.
  std::filesystem::create_directory(folder.Path() / "holiday1.png");
  EXPECT_EQ(ChooseOutputPath(folder.Path(), "holiday", "png"), folder.Path() / "holiday2.png");
  // trip_0 then trip_00: the number follows the base without a separator.
  folder.Write("trip_0.jpg", "x");
  EXPECT_EQ(ChooseOutputPath(folder.Path(), "trip_0", "jpg"), folder.Path() / "trip_00.jpg");
}

// A link holds its name whether or not it leads anywhere: a dangling link
// under the result's name is numbered past, and nothing is created where it
// points.
TEST(ChooseOutputPath, ALinkTakesItsNameEvenWhenDangling) {
  TempFolder folder;
  const fs::path target = folder.Path() / "nowhere.png";
  std::error_code linked;
  fs::create_symlink(target, folder.Path() / "pic.png", linked);
  if (linked) GTEST_SKIP() << "no symbolic links here: " << linked.message();
  EncodedResult result;
  result.baseName = "pic";
  result.extension = "png";
  result.bytes.WriteBuffer("x", 1);
  EXPECT_EQ(SaveEncoded(result, folder.Path()), folder.Path() / "pic0.png");
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(fs::is_symlink(folder.Path() / "pic.png"));
}

TEST(ChooseOutputPath, RefusesANameThatLeavesTheFolder) {
  TempFolder folder;
  fs::create_directory(folder.Path() / "sub");
  for (const std::string base : {"/tmp/elsewhere", "../up", "sub/inner", "sub/.."}) {
    const fs::path tried = folder.Path() / PathFromUtf8(base + ".png");
    EXPECT_EQ(MessageOf([&] { ChooseOutputPath(folder.Path(), base, "png"); }),
              "Unable to create file \"" + PathText(tried) + "\"")
        << base;
  }
  // The folder may be written with a trailing separator.
  EXPECT_EQ(ChooseOutputPath(folder.Path() / "", "in", "png"), folder.Path() / "in.png");
}

// A new name the file system refuses (longer than a file name may be) ends
// the search at once, naming the first name tried: the existence check fails
// where the system reports the name as an error, and creating the file fails
// where it reports the name as missing.
TEST(ChooseOutputPath, AnErrorOtherThanMissingEndsTheSearchAtTheFirstName) {
  TempFolder folder;
  EncodedResult result;
  result.baseName = OutputBaseName("\\a.png", std::string(300, 'n'));
  result.extension = "png";
  result.bytes.WriteBuffer("x", 1);
  EXPECT_EQ(MessageOf([&] { SaveEncoded(result, folder.Path()); }),
            "Unable to create file \"" + PathText(folder.Path() / (result.baseName + ".png")) + "\"");
  EXPECT_TRUE(fs::is_empty(folder.Path()));
}

TEST(ChooseOutputPath, FailsWithTheLastNameTriedWhenEveryNumberIsTaken) {
  TempFolder folder;
  folder.Write("x.bmp", "");
  for (int n = 0; n <= kLastCollisionNumber; ++n) folder.Write("x" + std::to_string(n) + ".bmp", "");
  try {
    ChooseOutputPath(folder.Path(), "x", "bmp");
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + PathText(folder.Path() / "x65535.bmp") + "\"");
  }
}

}  // namespace
}  // namespace talvik
