// Every PngSuite image decodes to the pixels libpng gives, both into a plain
// image and, with the layout chosen from the file, into the raster store.
#include <gtest/gtest.h>

#include <filesystem>

#include "codecs/png/png_reader.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"

namespace talvik::testing {
namespace {

class PngSuiteTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    if (GetParam().empty()) GTEST_SKIP() << "PngSuite not found in " << SharedDir() << "/pngsuite";
    file_ = FileBytes(GetParam());
    ASSERT_DECODED_BY_LIBPNG(file_, reference_);
  }

  Bytes file_;
  LibpngImage reference_;
};

TEST_P(PngSuiteTest, DecodesAsLibpngDoes) {
  const auto image = ReadPng(file_);
  EXPECT_TRUE(SamePixels(*image, reference_));
}

// The raster gets the file's layout; its bytes are those the per-pixel path
// (the fast paths switched off) stores, and its colours libpng's.
TEST_P(PngSuiteTest, RasterBytesMatchPerPixelStores) {
  RasterImage decoded;
  EXPECT_TRUE(RasterMatchesPerPixelPath(file_, decoded, reference_));
  EXPECT_EQ(decoded.DataDescription().AlphaBits != 0, reference_.hasTrns || (reference_.colorType & 4) != 0);
}

std::vector<std::string> SuiteOrPlaceholder() {
  std::vector<std::string> files = PngSuiteFiles();
  if (files.empty()) files.push_back("");
  return files;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  if (info.param.empty()) return "absent";
  return std::filesystem::path(info.param).stem().string();
}

INSTANTIATE_TEST_SUITE_P(PngSuite, PngSuiteTest, ::testing::ValuesIn(SuiteOrPlaceholder()), TestName);

}  // namespace
}  // namespace talvik::testing
