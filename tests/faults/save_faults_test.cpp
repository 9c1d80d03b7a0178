// A save that cannot complete reports why, changes no source and writes
// nothing: an output folder that cannot hold files, and one that disappears
// between two files. (mount_faults_test.cpp adds the faults that need mounts
// and limits of a child process.)
#include <gtest/gtest.h>

#include "road/file_type.h"
#include "tests/faults/save_fault_fixture.h"
#include "tests/support/image_files.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

std::string SourceOfType(FileType type) { return "holiday." + ExtensionForType(type); }

// Running as root, permission bits stop nothing; a folder below a regular
// file cannot exist for anyone.
TEST_F(SaveFault, OutputFolderBelowARegularFile) {
  const fs::path folder = output.Write("not-a-folder", kPrecious) / "results";
  for (FileType type : BuiltFileTypes())
    EXPECT_EQ(MessageOf([&] { ResizeAndSave(sources.Request(SourceOfType(type), type), folder); }),
              CannotCreate(folder / SourceOfType(type)));
  EXPECT_EQ(ContentOf(output.Path()), (FolderContent{{"not-a-folder", kPrecious}}));
}

TEST_F(SaveFault, OutputFolderRemovedBetweenFiles) {
  const fs::path folder = output.Path() / "results";
  fs::create_directory(folder);
  const fs::path first = ResizeAndSave(sources.Request("holiday.png", FileType::Png), folder);
  const fs::path moved = output.Path() / "moved";
  fs::rename(folder, moved);
  const FileType last = BuiltFileTypes().back();
  EXPECT_EQ(MessageOf([&] { ResizeAndSave(sources.Request(SourceOfType(last), last), folder); }),
            CannotCreate(folder / SourceOfType(last)));
  EXPECT_FALSE(fs::exists(folder));
  const FolderContent kept = ContentOf(moved);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept.begin()->first, first.filename().string());
}

}  // namespace
}  // namespace talvik::testing
