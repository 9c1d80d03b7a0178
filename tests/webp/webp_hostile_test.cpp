// Damaged and oversized WebP files: each is read or refused with an
// ImageException, never anything worse (the sanitizer builds watch for
// reads outside buffers).
#include <gtest/gtest.h>

#include <string>

#include "codecs/webp/webp_metadata_mux.h"
#include "imaging/exception.h"
#include "tests/webp/webp_fixtures.h"

namespace talvik::testing {
namespace {

enum class Outcome { Read, Refused };

// Damage may declare a picture of millions of pixels that the decoder
// would fill in; such a picture is opened, not read.
constexpr uint64_t kMostPixelsRead = 256 * 256;

// Opens the file, shrinks it to a quarter and reads every row.
Outcome ReadOrRefuse(const WebpBytes& file) {
  try {
    OpenedWebp opened(file);
    ImageSource& source = *opened.source;
    if (uint64_t{source.StoredWidth()} * source.StoredHeight() > kMostPixelsRead) return Outcome::Read;
    source.ShrinkWhileDecoding(source.StoredWidth() / 4, source.StoredHeight() / 4);
    ReadAllRows(source);
    return Outcome::Read;
  } catch (const ImageException&) {
    return Outcome::Refused;
  }
}

struct NamedFile {
  const char* name;
  WebpBytes bytes;
};

std::vector<NamedFile> SmallFiles() {
  const std::vector<uint8_t> picture = RgbaPicture(13, 9, true);
  ColourDescription profile = IccProfile(std::vector<uint8_t>(33, 7));
  EncodeSettings withProfile;
  withProfile.profile = &profile;
  return {{"lossy with alpha and a profile",
           WithMetadataChunks(StillWebp(picture, 13, 9, WebpKind::Lossy, true), withProfile)},
          {"lossless", StillWebp(picture, 13, 9, WebpKind::Lossless, false)},
          {"animation", AnimatedWebp({picture, RgbaPicture(13, 9, false)}, 13, 9)}};
}

// The decoder may finish a lossy picture before the last bytes of its
// data, so only the first half of every file is sure to be refused.
TEST(WebpHostile, CutShortFilesAreReadOrRefused) {
  for (const NamedFile& file : SmallFiles()) {
    ASSERT_EQ(ReadOrRefuse(file.bytes), Outcome::Read) << file.name;
    for (size_t size = 0; size < file.bytes.size(); ++size) {
      const WebpBytes cut(file.bytes.begin(), file.bytes.begin() + static_cast<ptrdiff_t>(size));
      const Outcome outcome = ReadOrRefuse(cut);
      if (size <= file.bytes.size() / 2) {
        ASSERT_EQ(outcome, Outcome::Refused) << file.name << " cut to " << size;
      }
    }
  }
}

TEST(WebpHostile, FlippedBytesAreReadOrRefused) {
  for (const NamedFile& file : SmallFiles())
    for (size_t at = 0; at < file.bytes.size(); ++at)
      for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
        WebpBytes flipped = file.bytes;
        flipped[at] ^= mask;
        ReadOrRefuse(flipped);
      }
}

// An extended header's canvas: its width and height less one, 24 bits each.
constexpr size_t kCanvasOffset = 12 + 8 + 4;

WebpBytes WithCanvas(WebpBytes file, uint32_t width, uint32_t height) {
  for (size_t i = 0; i < 3; ++i) {
    file[kCanvasOffset + i] = static_cast<uint8_t>((width - 1) >> (8 * i));
    file[kCanvasOffset + 3 + i] = static_cast<uint8_t>((height - 1) >> (8 * i));
  }
  return file;
}

TEST(WebpHostile, DeclaredCanvasesPastTheLimitOrThePictureAreRefused) {
  const std::vector<NamedFile> files = SmallFiles();
  const WebpBytes& still = files[0].bytes;
  const WebpBytes& animation = files[2].bytes;
  const struct {
    const char* name;
    WebpBytes file;
    std::string message;
  } cases[] = {
      {"animation past the raster limit", WithCanvas(animation, 1 << 24, 1 << 24), "Image too large (16777216 x 16777216)"},
      {"still picture past the raster limit", WithCanvas(still, 1 << 24, 1 << 24), "Image too large (16777216 x 16777216)"},
      {"still picture smaller than its canvas", WithCanvas(still, 300, 200), "WebP error: bitstream error"},
      {"animation larger than its canvas", WithCanvas(animation, 5, 5), "WebP error: bitstream error"},
  };
  for (const auto& c : cases) {
    try {
      OpenedWebp opened(c.file);
      ReadAllRows(*opened.source);
      ADD_FAILURE() << c.name << " was read";
    } catch (const ImageException& refused) {
      EXPECT_EQ(refused.Message(), c.message) << c.name;
    }
  }
}

// A metadata chunk is read only up to 16 MiB; a larger one is left out with
// a warning, as HEIF and TIFF files' blocks are.
TEST(WebpHostile, MetadataChunksPastTheBoundAreLeftOut) {
  const auto withExif = [](size_t bytes) {
    WebpBytes file = SmallFiles()[0].bytes;
    const WebpBytes header = {'E', 'X', 'I', 'F', static_cast<uint8_t>(bytes), static_cast<uint8_t>(bytes >> 8),
                              static_cast<uint8_t>(bytes >> 16), static_cast<uint8_t>(bytes >> 24)};
    file.insert(file.end(), header.begin(), header.end());
    file.insert(file.end(), bytes + (bytes & 1), 'M');
    const auto riff = static_cast<uint32_t>(file.size() - 8);
    for (size_t i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    return file;
  };
  OpenedWebp kept(withExif(100));
  ASSERT_EQ(kept.source->Info().metadata.size(), 1u);
  EXPECT_EQ(kept.source->Info().metadata[0].bytes.size(), 100u);
  OpenedWebp left(withExif((size_t{16} << 20) + 2));
  EXPECT_TRUE(left.source->Info().metadata.empty());
  EXPECT_EQ(left.source->Info().warnings, std::vector<std::string>{"The EXIF chunk is too large and was left out"});
}

}  // namespace
}  // namespace talvik::testing
