// Every PngSuite image decodes to the pixels libpng gives, both into a plain
// image and, with the layout chosen from the file, into the raster store.
#include <gtest/gtest.h>

#include <filesystem>

#include "codecs/png/png_reader.h"
#include "imaging/raster_image.h"
#include "png_test_support.h"

namespace talvik::test {
namespace {

class PngSuiteTest : public ::testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    if (GetParam().empty()) GTEST_SKIP() << "PngSuite not found in " << SharedDir() << "/pngsuite";
    file_ = ReadFileBytes(GetParam());
    ASSERT_DECODED_BY_LIBPNG(file_, reference_);
  }

  Bytes file_;
  LibpngImage reference_;
};

TEST_P(PngSuiteTest, DecodesAsLibpngDoes) {
  const auto image = ReadPng(file_);
  EXPECT_TRUE(SamePixels(*image, reference_));
}

// The raster gets the file's layout, and its bytes are those that storing
// libpng's colours pixel by pixel into the same layout gives.
TEST_P(PngSuiteTest, RasterBytesMatchPerPixelStores) {
  MemoryStream stream = StreamOf(file_);
  RasterImage decoded;
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, decoded);

  EXPECT_TRUE(SameRasterBytes(decoded, reference_));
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
}  // namespace talvik::test
