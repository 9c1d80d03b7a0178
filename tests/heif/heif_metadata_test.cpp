// What a HEIF source's result says about its orientation: the library turns
// the pixels by the file's own rotation and mirroring, so the EXIF and XMP
// handed on must say 1, or every viewer turns the result once more.
#include <gtest/gtest.h>

#include <string>

#include "codecs/format_registry.h"
#include "imaging/exif_block.h"
#include "road/resize_file.h"
#include "tests/heif/heif_test_support.h"
#include "tests/support/image_files.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

using HeifMetadata = HeifEncodedFilesTest;

// A little-endian TIFF header and a first directory holding the
// orientation alone.
std::vector<uint8_t> ExifWithOrientation(uint16_t orientation) {
  return {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0,
          static_cast<uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
}

TEST_F(HeifMetadata, ATurnedFileGivesAResultThatSaysOrientationOne) {
  TempFolder folder;
  const HeifBytes file = MakeHeifFile({.width = 40,
                                       .height = 20,
                                       .orientation = heif_orientation_rotate_90_cw,
                                       .exif = ExifWithOrientation(6),
                                       .xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/' tiff:Orientation=\"6\"/>"});
  const std::filesystem::path path = folder.Write("turned.heic", std::string(file.begin(), file.end()));
  for (const bool noRotate : {false, true}) {
    SCOPED_TRACE(noRotate ? "--no-rotate" : "turned");
    ResizeRequest request = RequestFor(path, FileType::Png, DepthChoice::Auto, "0", "0");
    request.recogniseByContent = true;
    request.geometry = ParseGeometry("100%");
    request.filter = ResampleFilter::Lanczos3;
    request.applyOrientation = !noRotate;
    EncodedResult result;
    ResizeToMemory(request, result);
    const Bytes png(result.bytes.Memory(), result.bytes.Memory() + result.bytes.Size());
    std::string xmp;
    int orientation = 0;
    for (const ChunkInfo& chunk : ListChunks(png)) {
      if (chunk.code == "IHDR") {
        EXPECT_EQ(chunk.data[3], 20) << "the rows are upright: 20 x 40";
      }
      if (chunk.code == "eXIf") orientation = ExifBlockOrientation(chunk.data);
      if (chunk.code == "iTXt") xmp.assign(chunk.data.begin(), chunk.data.end());
    }
    EXPECT_EQ(orientation, 1);
    EXPECT_NE(xmp.find("tiff:Orientation=\"1\""), std::string::npos) << xmp;
  }
}

}  // namespace
}  // namespace talvik::testing
