/*
 * Exercises a memory stream on its own and a file stream against real files. The memory tests
 * follow size and position through writes, seeks, resizes, copies and moves, and compare the bytes
 * with a vector or literals. The file tests put their files in a TempFolder declared first, so
 * that streams declared after it are closed before the folder is deleted. After a refused creation
 * they look at the disk as well, because an exception alone would not show that nothing changed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "imaging/exception.h"
#include "imaging/file_stream.h"
#include "imaging/memory_stream.h"

namespace talvik {
namespace {

namespace fs = std::filesystem;

// Has to be constructed inside a running test: current_test_info() is null outside one. The test
// name in the path keeps the tests of one run apart.
class TempFolder {
public:
  TempFolder() {
    path_ = fs::temp_directory_path() /
            ("talvik-stream-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same seed left behind; a leftover file would make
    // CreateExclusive fail.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

TEST(MemoryStream, ReadWriteSeekAndSize) {
  MemoryStream stream;
  stream.WriteBuffer("hello", 5);
  EXPECT_EQ(stream.Size(), 5);
  EXPECT_EQ(stream.Position(), 5);
  // Two back from the end of 5 bytes is position 3, so the read takes bytes 3 and 4. At the end
  // Read returns 0, while ReadBuffer, which has to deliver the full count, throws.
  stream.Seek(-2, SeekOrigin::End);
  char two[2];
  stream.ReadBuffer(two, 2);
  EXPECT_EQ(std::string(two, 2), "lo");
  EXPECT_EQ(stream.Read(two, 2), 0u);
  EXPECT_THROW(stream.ReadBuffer(two, 1), EReadError);
  stream.SetPosition(8);  // writing past the end fills the gap with zeros
  stream.WriteBuffer("!", 1);
  EXPECT_EQ(stream.Size(), 9);
  EXPECT_EQ(stream.Memory()[6], 0);
  // Shrinking pulls the position from 9 back to the new end, 2. The seek by -10 below would then
  // reach -8 and is held at 0.
  stream.SetSize(2);
  EXPECT_EQ(stream.Position(), 2);
  EXPECT_EQ(stream.Remaining(), 0);
  EXPECT_EQ(stream.Seek(-10, SeekOrigin::Current), 0);
}

// Grows through heap and mapped storage in uneven pieces; a shrink followed
// by a growth reads zeros, not the bytes that were cut off.
TEST(MemoryStream, GrowsKeepingBytesAndRegrowsWithZeros) {
  MemoryStream stream;
  std::vector<uint8_t> expected;
  // Pieces of 1, 10, 37, 118 and so on; the thirteenth, 2391481 bytes, takes the total from
  // 1195698 to 3587179, past 3 MiB.
  for (size_t piece = 1; expected.size() < (size_t{3} << 20); piece = piece * 3 + 7) {
    std::vector<uint8_t> bytes(piece);
    for (size_t i = 0; i < piece; ++i) bytes[i] = static_cast<uint8_t>(expected.size() + i * 13);
    stream.WriteBuffer(bytes.data(), bytes.size());
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  }
  EXPECT_EQ(stream.Bytes(), expected);
  stream.SetSize(10);
  stream.SetSize(20);
  EXPECT_TRUE(std::all_of(stream.Memory() + 10, stream.Memory() + 20, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::equal(stream.Memory(), stream.Memory() + 10, expected.begin()));
}

TEST(MemoryStream, CopiesAndMovesKeepBytesAndPosition) {
  MemoryStream original;
  original.WriteBuffer("talvik", 6);
  original.SetPosition(2);
  MemoryStream copy(original);
  EXPECT_EQ(copy.Bytes(), original.Bytes());
  EXPECT_EQ(copy.Position(), 2);
  // Written at the copied position 2, this makes "taLVik" and leaves the position at 4, which the
  // move below carries over.
  copy.WriteBuffer("LV", 2);  // the copy has its own bytes
  EXPECT_EQ(original.Bytes()[2], 'l');
  MemoryStream assigned;
  assigned.WriteBuffer("old content", 11);
  assigned = copy;
  EXPECT_EQ(assigned.Bytes(), copy.Bytes());
  MemoryStream moved(std::move(copy));
  EXPECT_EQ(moved.Size(), 6);
  EXPECT_EQ(moved.Position(), 4);
  EXPECT_EQ(copy.Size(), 0);  // a moved-from stream is empty
  copy.WriteBuffer("x", 1);   // and still usable
  EXPECT_EQ(copy.Size(), 1);
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Bytes(), (std::vector<uint8_t>{'t', 'a', 'L', 'V', 'i', 'k'}));
}

TEST(FileStream, OpenErrorsNameTheFile) {
  TempFolder folder;
  const fs::path missing = folder.path() / "nincs.bmp";
  try {
    FileStream stream(missing, FileMode::OpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Unable to open file \"" + PathText(missing) + "\"");
  }
  EXPECT_THROW(FileStream(folder.path(), FileMode::OpenRead), EFOpenError);
}

// Creating never follows a link at the name: not to a missing file (which
// would be made elsewhere), nor to an existing one (which would be emptied).
TEST(FileStream, CreatingRefusesALinkAtTheName) {
  TempFolder folder;
  const fs::path existing = folder.path() / "existing.png";
  {
    FileStream stream(existing, FileMode::CreateExclusive);
    stream.WriteBuffer("abc", 3);
  }
  const fs::path missing = folder.path() / "missing.png";
  const fs::path dangling = folder.path() / "dangling.png";
  const fs::path toExisting = folder.path() / "to-existing.png";
  std::error_code linked;
  fs::create_symlink(missing, dangling, linked);
  // Tried only after the first link succeeded, since a second call would overwrite the error that
  // decides about skipping.
  if (!linked) fs::create_symlink(existing, toExisting, linked);
  if (linked) GTEST_SKIP() << "no symbolic links here: " << linked.message();
  for (FileMode mode : {FileMode::Create, FileMode::CreateExclusive}) {
    EXPECT_THROW(FileStream(dangling, mode), EFCreateError);
    EXPECT_THROW(FileStream(toExisting, mode), EFCreateError);
  }
  EXPECT_FALSE(fs::exists(missing));
  EXPECT_EQ(fs::file_size(existing), 3u);
}

TEST(FileStream, ExclusiveCreateNeverOverwrites) {
  TempFolder folder;
  const fs::path path = folder.path() / "kép_ő.png";
  {
    FileStream stream(path, FileMode::CreateExclusive);
    stream.WriteBuffer("abc", 3);
    stream.Close();
  }
  try {
    FileStream again(path, FileMode::CreateExclusive);
    FAIL();
  } catch (const EFCreateError& e) {
    EXPECT_EQ(e.Message(), "Unable to create file \"" + PathText(path) + "\"");
  }
  EXPECT_EQ(fs::file_size(path), 3u);
  FileStream reader(path, FileMode::OpenRead);
  EXPECT_EQ(reader.Size(), 3);
  MemoryStream copy;
  // A count of 0 copies the whole stream here, not nothing.
  copy.CopyFrom(reader, 0);
  EXPECT_EQ(copy.Size(), 3);
  EXPECT_EQ(copy.Memory()[2], 'c');
}

}  // namespace
}  // namespace talvik
