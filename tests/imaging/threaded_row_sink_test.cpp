// The sink that hands rows on from a thread of its own: every row, in
// order, as written; a failure of the sink behind it is raised to the
// writer, by a later row or by Finish; and it stops cleanly unfinished.
#include "imaging/threaded_row_sink.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/file_stream.h"
#include "imaging/memory_stream.h"

namespace talvik {
namespace {

class CollectingSink : public RowSink {
public:
  explicit CollectingSink(size_t failAt = SIZE_MAX) : failAt_(failAt) {}
  void WriteRow(const uint8_t* row) override {
    if (rows.size() == failAt_) throw std::runtime_error("the encoder failed");
    rows.push_back(row[0] | row[1] << 8);
  }
  std::vector<int> rows;

private:
  size_t failAt_;
};

void WriteRows(RowSink& sink, int count) {
  for (int i = 0; i < count; ++i) {
    const uint8_t row[3] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0};
    sink.WriteRow(row);
  }
}

TEST(ThreadedRowSink, HandsOnEveryRowInOrder) {
  for (const int count : {0, 1, static_cast<int>(ThreadedRowSink::kRowsHeld), 1000}) {
    CollectingSink next;
    ThreadedRowSink sink(3, next);
    WriteRows(sink, count);
    sink.Finish();
    ASSERT_EQ(next.rows.size(), static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) EXPECT_EQ(next.rows[i], i);
  }
}

TEST(ThreadedRowSink, RaisesWhatTheSinkBehindRaised) {
  for (const size_t failAt : {size_t{0}, size_t{5}, size_t{999}}) {
    SCOPED_TRACE(failAt);
    CollectingSink next(failAt);
    ThreadedRowSink sink(3, next);
    std::string message;
    try {
      WriteRows(sink, 1000);
      sink.Finish();
    } catch (const std::runtime_error& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "the encoder failed");
    EXPECT_EQ(next.rows.size(), failAt);
  }
  // Unfinished: the rows not yet handed on are dropped.
  CollectingSink next;
  { ThreadedRowSink sink(3, next); WriteRows(sink, 10); }
  EXPECT_LE(next.rows.size(), 10u);
}

// Views read the stream's bytes at their own positions, leaving the
// stream's as it is.
TEST(ReadView, ReadsAtItsOwnPosition) {
  MemoryStream stream;
  const std::string text = "0123456789";
  stream.WriteBuffer(text.data(), text.size());
  stream.SetPosition(4);
  const auto view = stream.OpenReadView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Size(), 10);
  char bytes[8] = {};
  view->SetPosition(7);
  EXPECT_EQ(view->Read(bytes, sizeof bytes), 3u);
  EXPECT_EQ(std::string(bytes, 3), "789");
  EXPECT_EQ(view->Read(bytes, sizeof bytes), 0u);
  EXPECT_EQ(stream.Position(), 4);

  const std::filesystem::path path = std::filesystem::temp_directory_path() / "talvik-read-view-test.bin";
  {
    FileStream file(path, FileMode::Create);
    file.WriteBuffer(text.data(), text.size());
  }
  {
    // Closed before the file is removed, which Windows refuses while open.
    FileStream file(path, FileMode::OpenRead);
    file.SetPosition(2);
    const auto fileView = file.OpenReadView();
    ASSERT_NE(fileView, nullptr);
    fileView->SetPosition(5);
    EXPECT_EQ(fileView->Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), "5678");
    char next = 0;
    EXPECT_EQ(file.Read(&next, 1), 1u);
    EXPECT_EQ(next, '2');
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace talvik
