#include "png_test_support.h"

#include <algorithm>
#include <filesystem>

namespace talvik::test {

std::vector<std::string> PngSuiteFiles() {
  std::vector<std::string> files;
  const std::filesystem::path folder = std::filesystem::path(SharedDir()) / "pngsuite";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".png") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

::testing::AssertionResult SamePixels(AbstractImage& image, const LibpngImage& reference) {
  if (image.Width() != static_cast<int>(reference.width) || image.Height() != static_cast<int>(reference.height))
    return ::testing::AssertionFailure() << "size " << image.Width() << "x" << image.Height() << " expected "
                                         << reference.width << "x" << reference.height;
  for (uint32_t y = 0; y < reference.height; ++y)
    for (uint32_t x = 0; x < reference.width; ++x) {
      auto same = SameColor(image.GetColor(static_cast<int>(x), static_cast<int>(y)), reference.At(x, y));
      if (!same) return same << " at (" << x << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameRasterBytes(const RasterImage& raster, const LibpngImage& reference) {
  RasterImage expected;
  expected.SetDescription(raster.DataDescription());
  for (uint32_t y = 0; y < reference.height; ++y)
    for (uint32_t x = 0; x < reference.width; ++x)
      expected.SetColor(static_cast<int>(x), static_cast<int>(y), reference.At(x, y));
  const RawImage& a = raster.Raw();
  const RawImage& b = expected.Raw();
  if (a.DataSize != b.DataSize)
    return ::testing::AssertionFailure() << "raster of " << a.DataSize << " bytes, expected " << b.DataSize;
  const auto [differs, _] = std::mismatch(a.Data, a.Data + a.DataSize, b.Data);
  if (differs != a.Data + a.DataSize) return ::testing::AssertionFailure() << "raster byte " << (differs - a.Data) << " differs";
  return ::testing::AssertionSuccess();
}

}  // namespace talvik::test
