/*
 * Checks decoded PNG images against libpng's result, and finds the PngSuite files for the tests
 * that run over them. RasterMatchesPerPixelPath joins the pieces: it reads one file twice through
 * ReadIntoFileLayout, the second time with the fast paths off, compares the stored bytes, and then
 * passes the first raster to SameStoredPixels. The comparisons check the size before they touch a
 * pixel, so neither image is read out of bounds. They return an assertion result that describes
 * the first difference, and leave it to the calling test to fail.
 */
#include "png_test_support.h"

#include <algorithm>
#include <filesystem>

#include "tests/support/fast_paths_off.h"
#include "tests/support/raster_bytes.h"

namespace talvik::testing {

std::vector<std::string> PngSuiteFiles() {
  std::vector<std::string> files;
  const std::filesystem::path folder = std::filesystem::path(SharedDir()) / "pngsuite";
  // With the error code a missing folder counts as no directory instead of raising an exception.
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".png") files.push_back(entry.path().string());
  // Directory iteration has no defined order; sorting keeps the test order the same between runs.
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

::testing::AssertionResult SameStoredPixels(RasterImage& raster, const LibpngImage& reference) {
  if (raster.Width() != static_cast<int>(reference.width) || raster.Height() != static_cast<int>(reference.height))
    return ::testing::AssertionFailure() << "size " << raster.Width() << "x" << raster.Height() << " expected "
                                         << reference.width << "x" << reference.height;
  const RawImageDescription& d = raster.DataDescription();
  const bool gray = d.Format == RawImageFormat::fmtGray;
  // A gray layout describes its depth in RedBits alone, so that depth is applied to green and blue
  // as well.
  const uint8_t bits[] = {d.RedBits, gray ? d.RedBits : d.GreenBits, gray ? d.RedBits : d.BlueBits, d.AlphaBits};
  // Cuts a 16-bit channel down to the bits the layout stores, so what was lost in storing does not
  // count: at 8 bits 0x1234 and 0x12FF both become 0x12.
  const auto kept = [](uint16_t channel, uint8_t channelBits) {
    return channelBits >= 16 ? channel : channel >> (16 - channelBits);
  };
  for (uint32_t y = 0; y < reference.height; ++y)
    for (uint32_t x = 0; x < reference.width; ++x) {
      const Rgba16 got = raster.GetColor(static_cast<int>(x), static_cast<int>(y));
      const Rgba16& want = reference.At(x, y);
      const uint16_t gotChannels[] = {got.red, got.green, got.blue, got.alpha};
      const uint16_t wantChannels[] = {want.red, want.green, want.blue, want.alpha};
      for (int c = 0; c < 4; ++c)
        if (bits[c] != 0 && kept(gotChannels[c], bits[c]) != kept(wantChannels[c], bits[c]))
          return SameColor(got, want) << " in the " << int{bits[c]} << " bits of channel " << c << " at (" << x
                                      << ", " << y << ")";
    }
  return ::testing::AssertionSuccess();
}

void ReadIntoFileLayout(const Bytes& file, RasterImage& raster) {
  MemoryStream stream = StreamOf(file);
  RasterPngReader reader;
  reader.SetDescriptionFromFile(true);
  reader.ReadImage(&stream, raster);
}

::testing::AssertionResult RasterMatchesPerPixelPath(const Bytes& file, RasterImage& raster,
                                                     const LibpngImage& reference) {
  ReadIntoFileLayout(file, raster);
  const Bytes fast = RasterBytes(raster);
  const Bytes slow = WithFastPathsOff([&] {
    RasterImage perPixel;
    ReadIntoFileLayout(file, perPixel);
    return RasterBytes(perPixel);
  });
  // The sizes must agree first, because this form of std::mismatch reads as many bytes from the
  // second range as the first one has.
  if (fast.size() != slow.size())
    return ::testing::AssertionFailure() << "raster of " << fast.size() << " bytes, per pixel " << slow.size();
  const auto [differs, _] = std::mismatch(fast.begin(), fast.end(), slow.begin());
  if (differs != fast.end())
    return ::testing::AssertionFailure() << "raster byte " << (differs - fast.begin()) << " differs from the per-pixel path";
  // Two equal paths could still share a mistake, so the pixels are compared with libpng too.
  return SameStoredPixels(raster, reference);
}

}  // namespace talvik::testing
