// The streaming resampler against the whole-image entry, and what it reads
// from its source before it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "filter_cases.h"
#include "imaging/exception.h"
#include "imaging/resample/resample_image.h"
#include "imaging/resample/row_resampler.h"
#include "test_images.h"

namespace talvik {
namespace {

using testing::MakeLayout;

// Makes its rows on demand from a formula (no buffer of the whole image) and
// counts them; asking for more rows than the image has fails the test.
class FormulaSource : public RowSource {
 public:
  explicit FormulaSource(const RowLayout& layout) : layout_(layout) {}
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override {
    if (rowsRead_ >= layout_.height) throw std::logic_error("read past the last row");
    for (size_t i = 0; i < layout_.RowBytes(); ++i) row[i] = Byte(rowsRead_, i);
    ++rowsRead_;
  }
  uint32_t RowsRead() const { return rowsRead_; }
  // The same image as one buffer, for the whole-image entry.
  std::vector<uint8_t> Whole() const {
    std::vector<uint8_t> pixels;
    for (uint32_t y = 0; y < layout_.height; ++y)
      for (size_t i = 0; i < layout_.RowBytes(); ++i) pixels.push_back(Byte(y, i));
    return pixels;
  }

 private:
  static uint8_t Byte(uint32_t y, size_t i) { return static_cast<uint8_t>((y * 7 + i * 13 + (y * i) % 29) * 5); }

  RowLayout layout_;
  uint32_t rowsRead_ = 0;
};

// Keeps the rows it takes and how many source rows had been read by then.
class RecordingSink : public RowSink {
 public:
  RecordingSink(size_t rowBytes, const FormulaSource& source) : rowBytes_(rowBytes), source_(source) {}
  void WriteRow(const uint8_t* row) override {
    bytes.insert(bytes.end(), row, row + rowBytes_);
    sourceRowsAtWrite.push_back(source_.RowsRead());
  }
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> sourceRowsAtWrite;

 private:
  size_t rowBytes_;
  const FormulaSource& source_;
};

TEST(Streaming, GivesTheBytesOfTheWholeImageResample) {
  struct Case {
    RowLayout layout;
    uint32_t targetWidth, targetHeight;
  };
  const Case cases[] = {
      {MakeLayout(301, 203, 3, 1), 100, 67},  // shrink
      {MakeLayout(45, 31, 4, 1), 97, 70},     // enlarge, with alpha
      {MakeLayout(64, 250, 1, 2), 9, 251},    // 16-bit, narrower and taller
      {MakeLayout(10, 3, 2, 1), 10, 40},      // fewer rows than a group
      {MakeLayout(20000, 5, 2, 1), 7, 3},     // cut into pieces of columns
  };
  for (ResampleFilter filter : testing::kAllFilters)
    for (bool linearLight : {false, true})
      for (const Case& c : cases) {
        SCOPED_TRACE(testing::FilterText(filter) + ", " + std::to_string(c.layout.channels) + " channels" +
                     (linearLight ? ", linear" : ""));
        const ResampleOptions options{linearLight};
        FormulaSource source(c.layout);
        RowResampler resampler(c.layout, c.targetWidth, c.targetHeight, filter, options);
        RecordingSink sink(resampler.TargetLayout().RowBytes(), source);
        resampler.Run(source, sink);
        const std::vector<uint8_t> whole = source.Whole();
        EXPECT_EQ(sink.bytes, ResampleImage(c.layout, whole.data(), c.targetWidth, c.targetHeight, filter, options));
        EXPECT_LE(source.RowsRead(), c.layout.height);

        // The same resampler again, with a fresh source.
        FormulaSource again(c.layout);
        RecordingSink secondSink(resampler.TargetLayout().RowBytes(), again);
        resampler.Run(again, secondSink);
        EXPECT_EQ(secondSink.bytes, sink.bytes);
      }
}

TEST(Streaming, WritesEachTargetRowOnceItsSourceRowsHaveArrived) {
  const RowLayout layout = MakeLayout(200, 1000, 3, 1);
  FormulaSource source(layout);
  RowResampler resampler(layout, 20, 100, ResampleFilter::Lanczos3);
  RecordingSink sink(resampler.TargetLayout().RowBytes(), source);
  resampler.Run(source, sink);
  // Reduced ten times, Lanczos-3 reads 30 rows on either side of a target
  // row's centre: at most 61 rows, the first row's window starting at row 0.
  // Rows are read in groups of at most 16.
  ASSERT_EQ(sink.sourceRowsAtWrite.size(), 100u);
  for (uint32_t y = 0; y < 100; ++y) {
    const uint32_t centre = 10 * y + 5;
    EXPECT_LE(sink.sourceRowsAtWrite[y], std::min(1000u, std::max(centre + 31, 61u) + 16)) << "target row " << y;
    EXPECT_GE(sink.sourceRowsAtWrite[y], std::min(1000u, centre + 30)) << "target row " << y;
  }
}

TEST(Streaming, RefusesASourceOfAnotherLayout) {
  RowResampler resampler(MakeLayout(20, 20, 3, 1), 10, 10, ResampleFilter::Box);
  FormulaSource wider(MakeLayout(21, 20, 3, 1));
  FormulaSource grey(MakeLayout(20, 20, 1, 1));
  RecordingSink sink(30, wider);
  EXPECT_THROW(resampler.Run(wider, sink), ImageException);
  EXPECT_THROW(resampler.Run(grey, sink), ImageException);
  EXPECT_EQ(wider.RowsRead(), 0u);
}

}  // namespace
}  // namespace talvik
