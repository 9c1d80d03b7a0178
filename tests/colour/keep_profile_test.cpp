// --keep-profile and --strip: what results carry, read back by libjpeg's
// own profile reader and by a chunk walk with zlib; and their pixels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <zlib.h>

#include "codecs/png/png_description.h"
#include "road/resize_file.h"
#include "tests/colour/colour_test_support.h"
#include "tests/support/image_files.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/row_samples.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Divides by 4, so the 4 x 4 patches of Source are 8 pixels square and fill the image.
constexpr uint32_t kSide = 32;

struct Outcome {
  Bytes file;
  Bytes rows;  // PNG results only
};

// Resizes at 100%, so the pixels can be compared between runs that differ only in profile or
// options. The source is written under a name without an extension, hence the recognition by
// content.
Outcome Thumbnail(const Bytes& source, FileType type, bool keep, bool strip) {
  TempFolder folder;
  const fs::path path = folder.Write("source", std::string(source.begin(), source.end()));
  ResizeRequest request = RequestFor(path, type, DepthChoice::Auto, "0", "0");
  request.geometry = ParseGeometry("100%");
  request.filter = ResampleFilter::Lanczos3;
  request.recogniseByContent = true;
  request.thumbnail.keepProfile = keep;
  request.thumbnail.strip = strip;
  EncodedResult result;
  ResizeToMemory(request, result);
  Outcome outcome;
  outcome.file.resize(static_cast<size_t>(result.bytes.Size()));
  // Reading starts at the stream's current position, so it is rewound here and again before the
  // PNG decoder reads it.
  result.bytes.SetPosition(0);
  result.bytes.ReadBuffer(outcome.file.data(), outcome.file.size());
  if (type == FileType::Png) {
    result.bytes.SetPosition(0);
    outcome.rows = ReadAllRows(*PngDescription().openSource(result.bytes));
  }
  return outcome;
}

// The profile of a PNG file's iCCP chunk, inflated; empty without one.
Bytes PngProfile(const Bytes& file) {
  for (const ChunkInfo& chunk : ListChunks(file)) {
    if (chunk.code != "iCCP") continue;
    // The first zero ends the profile name; 2 steps over it and the compression method byte. With
    // a four-letter name the zero is at 4 and the deflated data starts at 6.
    const size_t start = std::find(chunk.data.begin(), chunk.data.end(), 0) - chunk.data.begin() + 2;
    Bytes profile(8u << 20);
    // Holds the buffer's capacity on the way in and the inflated length on the way out. A profile
    // above 8 MiB would fail the expectation.
    uLongf size = profile.size();
    EXPECT_EQ(uncompress(profile.data(), &size, chunk.data.data() + start, chunk.data.size() - start), Z_OK);
    profile.resize(size);
    return profile;
  }
  return {};
}

// The profile libjpeg's own reader puts together; empty without one.
Bytes JpegProfile(const Bytes& file) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  // Must come before jpeg_read_header, which otherwise skips APP2 markers and leaves the profile
  // reader nothing to assemble.
  jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  JOCTET* data = nullptr;
  unsigned int size = 0;
  Bytes profile;
  if (jpeg_read_icc_profile(&info, &data, &size)) profile.assign(data, data + size);
  // The reader allocates the buffer with malloc and leaves it to the caller; without a profile
  // data stays null, which free accepts.
  std::free(data);
  jpeg_destroy_decompress(&info);
  return profile;
}

// An empty profile leaves out the iCCP chunk and changes nothing else, so tagged and untagged
// sources have the same samples.
Bytes Source(const Bytes& profile) {
  std::vector<Bytes> chunks;
  if (!profile.empty()) chunks.push_back(Chunk("iCCP", IccpData(profile)));
  return PngWithChunks(kSide, kSide, 8, 2, PatchSamples(4, 4, kSide / 4, 3), chunks);
}

TEST(KeepProfile, ResultsCarryTheSourcesProfileAndItsPixelsUnconverted) {
  // Larger than one JPEG marker holds, so that it is written in pieces.
  const Bytes profile = LargeProfile();
  // A marker holds at most 65,533 bytes after its length field, and 14 go to the signature, number
  // and count: 65,519 remain.
  ASSERT_GT(profile.size(), 65519u);
  const Bytes tagged = Source(profile);
  const Bytes untagged = Source({});

  const Outcome png = Thumbnail(tagged, FileType::Png, true, false);
  EXPECT_EQ(PngProfile(png.file), profile);
  EXPECT_EQ(png.rows, Thumbnail(untagged, FileType::Png, true, false).rows);

  const Outcome jpeg = Thumbnail(tagged, FileType::Jpeg, true, false);
  EXPECT_EQ(JpegProfile(jpeg.file), profile);
  // Compares decoded pixels, since the files themselves differ by the profile markers.
  EXPECT_EQ(DecompressWithLibjpeg(jpeg.file).data, DecompressWithLibjpeg(Thumbnail(untagged, FileType::Jpeg, true, false).file).data);
}

TEST(KeepProfile, StripAndBmpResultsAreConvertedAndCarryNone) {
  const Bytes profile = AdobeLikeProfile();
  const Bytes tagged = Source(profile);
  const Outcome converted = Thumbnail(tagged, FileType::Png, false, false);
  EXPECT_TRUE(PngProfile(converted.file).empty());
  // Shows that conversion really changes these samples; without it the equal rows checked below
  // could come from no conversion at all.
  EXPECT_NE(converted.rows, Thumbnail(Source({}), FileType::Png, false, false).rows);

  // Both options are set: strip wins over keep, and the rows match those of a run with neither.
  const Outcome stripped = Thumbnail(tagged, FileType::Png, true, true);
  EXPECT_TRUE(PngProfile(stripped.file).empty());
  EXPECT_EQ(stripped.rows, converted.rows);
  EXPECT_TRUE(JpegProfile(Thumbnail(tagged, FileType::Jpeg, true, true).file).empty());
  // Keeping has no effect on BMP results, down to the last byte.
  EXPECT_EQ(Thumbnail(tagged, FileType::Bmp, true, false).file, Thumbnail(tagged, FileType::Bmp, false, false).file);
}

}  // namespace
}  // namespace talvik::testing
