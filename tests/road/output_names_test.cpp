#include <gtest/gtest.h>

#include "road/output_base_name.h"
#include "road/output_name.h"
#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "tests/support/temp_folder.h"

namespace talvik {
namespace {

using testing::TempFolder;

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
