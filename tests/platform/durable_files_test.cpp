// Files that appear whole or not at all, and a file of lines one process
// owns at a time.
#include <gtest/gtest.h>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "platform/durable_files.h"
#include "platform/locked_append_file.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Passes the path a second time as the name to show in messages; the first test calls the function
// directly to tell the two apart.
void Create(const fs::path& path, const std::string& bytes, bool sync) {
  CreateFileWithBytes(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sync, path);
}

TEST(DurableFiles, NewFilesAreNeverWrittenOverAndReservationsAreFilledByARename) {
  TempFolder folder;
  const fs::path a = folder.Path() / "a.png";
  const fs::path b = folder.Path() / "b.png";
  Create(a, "first", true);
  Create(b, "second", false);
  try {
    // The path written to and the path shown differ on purpose: the message must carry the shown
    // one.
    CreateFileWithBytes(a, nullptr, 0, true, folder.Path() / "shown.png");
    ADD_FAILURE() << "an existing file was opened as new";
  } catch (const EFCreateError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + PathText(folder.Path() / "shown.png") + "\"");
  }
  EXPECT_EQ(ReadFileBytes(a), "first");

  EXPECT_EQ(ReserveName(b), ReserveOutcome::NameTaken);
  EXPECT_EQ(ReadFileBytes(b), "second");
  const fs::path c = folder.Path() / "c.png";
  ASSERT_EQ(ReserveName(c), ReserveOutcome::Reserved);
  EXPECT_EQ(ReadFileBytes(c), "");
  // A reservation is itself an empty file under the name, so a second attempt finds the name taken
  // just as it would with a finished file.
  EXPECT_EQ(ReserveName(c), ReserveOutcome::NameTaken);
  // The rename moves the first file onto the empty one: the old name is gone and the content
  // stands under the reserved name.
  EXPECT_TRUE(RenameOverReservation(a, c));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(ReadFileBytes(c), "first");
  EXPECT_FALSE(RenameOverReservation(a, folder.Path() / "d.png"));  // nothing to rename
  EXPECT_EQ(ReserveName(folder.Path() / "no" / "e.png"), ReserveOutcome::Failed);
  EXPECT_NO_THROW(SyncFolder(folder.Path()));
}

TEST(LockedAppendFile, LinesAppendAndReadBackWhileOneOwnerHoldsIt) {
  TempFolder folder;
  const fs::path path = folder.Write("journal", "earlier\n");
  {
    LockedAppendFile file(path);
    // The first object is still alive, so a second one is refused even within the same process.
    EXPECT_THROW(LockedAppendFile{path}, EFileInUse);
    file.Append("one\n", true);
    file.Append(std::string(100000, 'x') + "\n", false);
    std::string read(16, '\0');
    // ReadAt returns the number of bytes it read. 8 bytes of "earlier", 4 of "one" and the first 4
    // of the long line fill the 16 asked for.
    read.resize(file.ReadAt(0, read.data(), read.size()));
    EXPECT_EQ(read, "earlier\none\nxxxx");
    // The offset is exactly the end of the file, 100013, where a read gives 0 bytes rather than an
    // error.
    EXPECT_EQ(file.ReadAt(8 + 4 + 100001, read.data(), read.size()), 0u);
  }
  LockedAppendFile again(path);  // free once its owner is gone
  EXPECT_EQ(ReadFileBytes(path).size(), 8u + 4 + 100001);
  // Here the folder is missing, which is reported as a failure to open and not as a file in use.
  EXPECT_THROW(LockedAppendFile(folder.Path() / "no" / "such" / "folder"), EFOpenError);
}

}  // namespace
}  // namespace talvik::testing
