// Windows spellings of a folder: drive letters, both separators, a drive's
// root and the extended-length and device prefixes. The search's results
// begin with the folder as typed, and each names a file that loads.
#include <gtest/gtest.h>

#include <windows.h>

#include <random>

#include "platform/file_names.h"
#include "platform/file_search.h"
#include "platform/picture.h"
#include "tests/support/image_files.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::string Replaced(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

// Every result is the folder's prefix and a name, and loads as a picture.
void ExpectFoundAndLoadable(const std::string& folder, const std::string& mask, const std::string& name) {
  SCOPED_TRACE(folder);
  const std::vector<std::string> found = FindFiles(folder, mask);
  ASSERT_EQ(found, std::vector<std::string>{FolderPrefix(folder) + name});
  Picture picture;
  picture.LoadFromFile(found.front());
  EXPECT_EQ(picture.Width(), 3);
}

TEST(WindowsPaths, DriveLetterFoldersInEverySpelling) {
  TempFolder folder;
  WriteImageFile(folder.Path() / fs::path(u8"őszi kép.bmp"), FileType::Bmp, 3, 2, PixelFormat::pf24bit);
  const std::string text = folder.Text();
  ASSERT_EQ(text[1], ':') << "the temporary folder has a drive letter";
  for (const std::string& spelling : {text, text + "\\", Replaced(text, '\\', '/'), Replaced(text, '\\', '/') + "/",
                                      "\\\\?\\" + text, "\\\\.\\" + text + "\\"})
    ExpectFoundAndLoadable(spelling, "*.bmp", "őszi kép.bmp");
}

// "C:\" ends with its separator; a bare "C:" is read as the root its results name.
TEST(WindowsPaths, DriveRoot) {
  TempFolder folder;
  const std::string drive = folder.Text().substr(0, 2);
  const std::string name = "talvik-gyökér-" + std::to_string(std::random_device()()) + ".bmp";
  const fs::path file = PathFromUtf8(drive + "\\" + name);
  try {
    WriteImageFile(file, FileType::Bmp, 3, 2, PixelFormat::pf24bit);
  } catch (const std::exception& e) {
    GTEST_SKIP() << "no file can be made in the root of " << drive << ": " << e.what();
  }
  ExpectFoundAndLoadable(drive + "\\", name, name);
  ExpectFoundAndLoadable(drive, name, name);
  fs::remove(file);
}

}  // namespace
}  // namespace talvik::testing
