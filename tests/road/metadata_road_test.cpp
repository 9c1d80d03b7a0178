// Metadata through the thumbnail road: what a result carries of its
// source's EXIF, XMP, comments and text, read back with libjpeg's own
// marker reading and a plain walk of the PNG chunks; the orientation
// rewrite, the stored thumbnail unlinked, --strip, blocks too large for
// their target, damaged EXIF, and the warnings of a damaged source.
#include <gtest/gtest.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/exception.h"
#include "road/resize_file.h"
#include "tests/support/image_files.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {
namespace {

namespace fs = std::filesystem;

// Both sides are even, so 50% gives exactly 24 x 16, and they differ, so a quarter turn shows in
// the result's size as 16 x 24.
constexpr int kWidth = 48;
constexpr int kHeight = 32;
// An entry next to the orientation that has to come back untouched: the expected blocks hold the
// same 640, although the pictures are 48 wide.
constexpr ExifEntry kWidthEntry{0x0100, kExifLong, 1, 640};
// The length is given because the text holds NUL bytes; built from the literal alone, the string
// would end after "Exif". The same goes for the 29 bytes of the XMP prefix and for the PNG text
// chunks below.
const std::string kExifPrefix("Exif\0\0", 6);
const std::string kXmpPrefix("http://ns.adobe.com/xap/1.0/\0", 29);

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// EXIF (TIFF bytes) with the orientation, its first directory linked to a
// second one (back to itself: a loop) unless unlinked.
std::string Exif(uint16_t orientation, bool linked) {
  Bytes tiff = ExifPayload(false, {kWidthEntry, {kExifOrientationTag, kExifShort, 1, orientation}});
  // Drops what stands before the TIFF header, because a PNG eXIf chunk holds bare TIFF bytes and
  // the JPEG sources put kExifPrefix in front themselves.
  tiff.erase(tiff.begin(), tiff.begin() + kExifTiffStart);
  // Both values fit inside their entries, so the block ends with the four-byte link to the next
  // directory, lowest byte first. Offset 8 is where the first directory starts, right after the
  // TIFF header.
  if (linked) tiff[tiff.size() - 4] = 8;
  return Text(tiff);
}

// The orientation stands once as an attribute and once as an element with spaces around it.
// Results are compared with the whole packet, so both places must be rewritten and every other
// byte kept.
std::string Xmp(char orientation) {
  return std::string("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:Description tiff:Orientation=\"") + orientation +
         "\"/><tiff:Orientation> " + orientation + " </tiff:Orientation></x:xmpmeta>";
}

// What a result holds: its size, then its metadata in file order as
// "kind:content".
struct Carried {
  int width = 0;
  int height = 0;
  std::vector<std::string> blocks;
};

// The libjpeg part must stay the first member: error_exit gets only a pointer to it and casts that
// back to the whole struct to reach the jump buffer.
struct QuietJpegErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// Reads no further than the header, so pixel data is not decoded here. A result libjpeg rejects
// fails the test and comes back as an empty Carried.
Carried CarriedByJpeg(const Bytes& file) {
  jpeg_decompress_struct info{};
  QuietJpegErrors errors{};
  info.err = jpeg_std_error(&errors.pub);
  // libjpeg requires that error_exit does not return, and its default one ends the process; the
  // jump turns a fatal error into a failure of this test alone.
  errors.pub.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<QuietJpegErrors*>(c->err)->jump, 1); };
  Carried carried;
  // Set before the first libjpeg call that can fail, since a jump to a buffer not yet filled is
  // undefined.
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&info);
    ADD_FAILURE() << "libjpeg refused the result";
    return carried;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  // Markers must be asked for before the header is read, or libjpeg skips their content. The limit
  // of 0xFFFF is above the longest possible marker, so none is cut.
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  carried.width = static_cast<int>(info.image_width);
  carried.height = static_cast<int>(info.image_height);
  for (jpeg_saved_marker_ptr m = info.marker_list; m != nullptr; m = m->next) {
    // Copied with its explicit length, as the content may hold NUL bytes, and before
    // jpeg_destroy_decompress frees the marker list.
    const std::string data(reinterpret_cast<const char*>(m->data), m->data_length);
    // EXIF and XMP share the APP1 marker and differ only in their prefix. An APP1 block with
    // neither is listed as "app1?", so that it breaks the comparison instead of passing unseen.
    if (m->marker == JPEG_COM)
      carried.blocks.push_back("comment:" + data);
    else if (data.starts_with(kExifPrefix))
      carried.blocks.push_back("exif:" + data.substr(kExifPrefix.size()));
    else if (data.starts_with(kXmpPrefix))
      carried.blocks.push_back("xmp:" + data.substr(kXmpPrefix.size()));
    else
      carried.blocks.push_back("app1?");
  }
  jpeg_destroy_decompress(&info);
  return carried;
}

// Text chunks read as written here: uncompressed, no language.
Carried CarriedByPng(const Bytes& file) {
  Carried carried;
  for (const ChunkInfo& chunk : ListChunks(file)) {
    EXPECT_TRUE(chunk.crcValid) << chunk.code;
    const std::string data = Text(chunk.data);
    if (chunk.code == "IHDR") {
      // IHDR stores each side in four bytes, highest first. The two low bytes are enough for sides
      // up to 65,535.
      carried.width = (chunk.data[2] << 8) | chunk.data[3];
      carried.height = (chunk.data[6] << 8) | chunk.data[7];
    } else if (chunk.code == "eXIf") {
      carried.blocks.push_back("exif:" + data);
    } else if (chunk.code == "tEXt") {
      const size_t nul = data.find('\0');
      carried.blocks.push_back("text:" + data.substr(0, nul) + "=" + data.substr(nul + 1));
    } else if (chunk.code == "iTXt") {
      const size_t nul = data.find('\0');
      // Two bytes for compression follow the keyword's NUL, then the language and the translated
      // keyword, each ended by a NUL. For the XMP chunks here the keyword's NUL is at 17, the next
      // two are found at 20 and 21, and the text starts at 22.
      const size_t text = data.find('\0', data.find('\0', nul + 3) + 1) + 1;
      const std::string keyword = data.substr(0, nul);
      carried.blocks.push_back(keyword == "XML:com.adobe.xmp" ? "xmp:" + data.substr(text)
                                                               : "itext:" + keyword + "=" + data.substr(text));
    }
  }
  return carried;
}

Carried CarriedBy(EncodedResult result) {
  const Bytes file(result.bytes.Memory(), result.bytes.Memory() + result.bytes.Size());
  // A JPEG file starts with 0xFF and a PNG file with 0x89. The size check keeps an empty result
  // from being indexed.
  return file.size() > 1 && file[0] == 0xFF ? CarriedByJpeg(file) : CarriedByPng(file);
}

Bytes JpegSource(std::vector<ExtraMarker> markers) {
  CompressOptions options;
  options.markers = std::move(markers);
  return CompressWithLibjpeg(SyntheticSamples(kWidth, kHeight, 3), options);
}

Bytes JpegSourceWithEverything() {
  return JpegSource({{JPEG_APP0 + 1, BytesOf(kExifPrefix + Exif(6, true))},
                     {JPEG_APP0 + 1, BytesOf(kXmpPrefix + Xmp('6'))},
                     {JPEG_COM, BytesOf("made by a test")}});
}

Bytes PngSource(std::vector<Bytes> metadataChunks) {
  std::vector<Bytes> rows(kHeight, Bytes(kWidth * 3, 0x80));
  // The picture data goes last, so all metadata stands before IDAT and is met before the first row
  // is decoded.
  metadataChunks.push_back(Chunk("IDAT", Zlib(FilteredRows(rows))));
  return PngFile(Ihdr(kWidth, kHeight, 8, 2), metadataChunks);
}

// The author is stored compressed (zTXt), while the round trips expect it as plain text.
Bytes PngSourceWithEverything() {
  return PngSource({Chunk("eXIf", BytesOf(Exif(6, true))), Chunk("tEXt", BytesOf(std::string("Title\0Hello", 11))),
                    Chunk("iTXt", BytesOf(std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + Xmp('6'))),
                    Chunk("zTXt", Concat({BytesOf(std::string("Author\0\0", 8)), Zlib(BytesOf("Ann"))}))});
}

// Built by the same helpers as the sources, so the comparison is exact to the byte: only the
// orientation value and the directory link may differ from what went in.
const std::string kExifUpright = "exif:" + Exif(1, false);
const std::string kXmpUpright = "xmp:" + Xmp('1');

class MetadataRoad : public ::testing::Test {
protected:
  ResizeRequest Request(const Bytes& source, const char* name, const char* to) {
    const fs::path path = folder_.Write(name, Text(source));
    // The zeros leave the window's width and height unset; the geometry and filter set below
    // choose the resampling road. The PNG type given here is replaced by the format named in `to`.
    ResizeRequest request = RequestFor(path, FileType::Png, DepthChoice::Auto, "0", "0");
    request.outputFormat = FormatNamed(to);
    // Needed by the tests that name their source just "in", without an extension to tell its
    // format.
    request.recogniseByContent = true;
    request.geometry = ParseGeometry("50%");
    request.filter = ResampleFilter::Lanczos3;
    return request;
  }

  // Exceptions pass through to the caller, which the strict test relies on.
  static EncodedResult Run(const ResizeRequest& request) {
    EncodedResult result;
    ResizeToMemory(request, result);
    return result;
  }

  TempFolder folder_;
};

struct RoundTrip {
  const char* name;
  bool jpegSource;
  const char* to;
  std::vector<std::string> blocks;
};

// Makes a failing case print its name rather than the raw bytes of its blocks.
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class MetadataRoundTrip : public MetadataRoad, public ::testing::WithParamInterface<RoundTrip> {};

// Each result is turned upright (orientation 6: a quarter turn, sides
// swapped), so its EXIF and XMP say 1, and its EXIF no longer links the
// stored thumbnail.
TEST_P(MetadataRoundTrip, CarriesTheBlocksMendedForTheUprightPicture) {
  const RoundTrip& c = GetParam();
  const Bytes source = c.jpegSource ? JpegSourceWithEverything() : PngSourceWithEverything();
  const EncodedResult result = Run(Request(source, c.jpegSource ? "in.jpg" : "in.png", c.to));
  const Carried carried = CarriedBy(result);
  // 48 x 32 is halved to 24 x 16 and then turned, so the width comes from the source's height.
  EXPECT_EQ(carried.width, kHeight / 2);
  EXPECT_EQ(carried.height, kWidth / 2);
  EXPECT_EQ(carried.blocks, c.blocks);
  EXPECT_TRUE(result.warnings.empty());
}

// A JPEG comment has no keyword, so it becomes "Comment" in PNG; the other way, the keyword is
// written into the comment, as in "Title: Hello". Blocks are listed in file order, and a missing,
// extra or moved one fails the case.
INSTANTIATE_TEST_SUITE_P(
    Formats, MetadataRoundTrip,
    ::testing::Values(
        RoundTrip{"JpegToJpeg", true, "JPEG", {kExifUpright, kXmpUpright, "comment:made by a test"}},
        RoundTrip{"JpegToPng", true, "PNG", {kExifUpright, kXmpUpright, "text:Comment=made by a test"}},
        RoundTrip{"PngToPng", false, "PNG", {kExifUpright, "text:Title=Hello", kXmpUpright, "text:Author=Ann"}},
        RoundTrip{"PngToJpeg", false, "JPEG", {kExifUpright, "comment:Title: Hello", kXmpUpright, "comment:Author: Ann"}}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

// Turning and unlinking are separate edits: here the orientation stays 6 in both blocks while the
// EXIF link is still cleared. XMP is searched for because its place depends on the source, second
// from JPEG but third from PNG.
TEST_F(MetadataRoad, WithoutTurningTheOrientationStaysAndTheThumbnailIsStillUnlinked) {
  for (const bool jpeg : {true, false}) {
    ResizeRequest request = Request(jpeg ? JpegSourceWithEverything() : PngSourceWithEverything(), "in", "JPEG");
    request.applyOrientation = false;
    const Carried carried = CarriedBy(Run(request));
    EXPECT_EQ(carried.width, kWidth / 2);
    ASSERT_FALSE(carried.blocks.empty());
    EXPECT_EQ(carried.blocks[0], "exif:" + Exif(6, false));
    EXPECT_NE(std::find(carried.blocks.begin(), carried.blocks.end(), "xmp:" + Xmp('6')), carried.blocks.end());
  }
}

TEST_F(MetadataRoad, StripWritesNone) {
  for (const char* to : {"JPEG", "PNG"}) {
    for (const bool jpeg : {true, false}) {
      ResizeRequest request = Request(jpeg ? JpegSourceWithEverything() : PngSourceWithEverything(), "in", to);
      request.thumbnail.strip = true;
      EXPECT_TRUE(CarriedBy(Run(request)).blocks.empty()) << to << (jpeg ? " from JPEG" : " from PNG");
    }
  }
}

// An interlaced PNG file is decoded whole, with the metadata read before it.
TEST_F(MetadataRoad, AnInterlacedPngIsTurnedAndCarriesItsMetadata) {
  Bytes file = InterlacedGray(kWidth, kHeight);
  const Bytes exif = Chunk("eXIf", BytesOf(Exif(6, true)));
  // The signature takes 8 bytes and the IHDR chunk 25: length 4, name 4, data 13 and CRC 4.
  // Inserting there puts eXIf right behind the header, ahead of the picture data.
  constexpr size_t kSignatureAndHeader = 8 + 25;
  file.insert(file.begin() + kSignatureAndHeader, exif.begin(), exif.end());
  const Carried carried = CarriedBy(Run(Request(file, "interlaced.png", "PNG")));
  EXPECT_EQ(carried.width, kHeight / 2);
  EXPECT_EQ(carried.blocks, std::vector<std::string>{kExifUpright});
}

// A JPEG marker holds at most 65,533 bytes: an XMP packet of 70,000 bytes
// goes into a PNG result but not into a JPEG one, which warns.
TEST_F(MetadataRoad, ABlockTooLargeForItsTargetIsLeftOutWithAWarning) {
  const std::string packet(70000, 'x');
  const Bytes source = PngSource({Chunk("iTXt", BytesOf(std::string("XML:com.adobe.xmp\0\0\0\0\0", 22) + packet))});
  const EncodedResult png = Run(Request(source, "in.png", "PNG"));
  EXPECT_EQ(CarriedBy(png).blocks, std::vector<std::string>{"xmp:" + packet});
  EXPECT_TRUE(png.warnings.empty());

  const EncodedResult jpeg = Run(Request(source, "in.png", "JPEG"));
  EXPECT_TRUE(CarriedBy(jpeg).blocks.empty());
  EXPECT_EQ(jpeg.warnings, std::vector<std::string>{"the XMP block is too large for JPEG and was left out"});
}

// EXIF whose first directory runs past the block is neither turned by nor
// carried; the result says so.
TEST_F(MetadataRoad, DamagedExifIsLeftOutWithAWarning) {
  std::string exif = Exif(6, true);
  // This is the lowest byte of the offset, which goes from 8 to 240, while the block is only 38
  // bytes long: header 8, entry count 2, two entries of 12 and the link 4.
  exif[4] = static_cast<char>(0xF0);  // the first directory's offset, past the end
  for (const bool jpeg : {true, false}) {
    const Bytes source = jpeg ? JpegSource({{JPEG_APP0 + 1, BytesOf(kExifPrefix + exif)}})
                              : PngSource({Chunk("eXIf", BytesOf(exif))});
    const EncodedResult result = Run(Request(source, "in", "JPEG"));
    const Carried carried = CarriedBy(result);
    EXPECT_EQ(carried.width, kWidth / 2) << "not turned";
    EXPECT_TRUE(carried.blocks.empty());
    EXPECT_EQ(result.warnings, std::vector<std::string>{"the EXIF block is damaged and was left out"});
  }
}

// A JPEG cut to a third: the thumbnail comes with the library's repair
// named; with --strict the file fails with it instead.
TEST_F(MetadataRoad, ATruncatedJpegWarnsAndFailsWhenStrict) {
  const Bytes whole = CompressWithLibjpeg(SyntheticSamples(96, 64, 3));
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 3));
  ResizeRequest request = Request(cut, "cut.jpg", "PNG");
  EncodedResult result = Run(request);
  EXPECT_GT(result.bytes.Size(), 0);
  EXPECT_EQ(result.warnings, std::vector<std::string>{"the file ends early; the missing part is grey"});

  // The request is otherwise the one that just succeeded, so strictness alone turns the warning
  // into the error, with the same text.
  request.thumbnail.strict = true;
  try {
    Run(request);
    ADD_FAILURE() << "a strict run took the damaged file";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "the file ends early; the missing part is grey");
  }
  // The uncut file must give no warning, which shows that the one above comes from the cut.
  EXPECT_TRUE(Run(Request(whole, "whole.jpg", "PNG")).warnings.empty());
}

// The window's road (--width and --height) names the same repair, by the
// window's own decoder, and its result is the window's.
TEST_F(MetadataRoad, ATruncatedJpegWarnsInTheWindowsRoadToo) {
  const Bytes whole = CompressWithLibjpeg(SyntheticSamples(96, 64, 3));
  const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 3));
  for (const bool byContent : {true, false}) {
    ResizeRequest request = Request(cut, "cut.jpg", "PNG");
    // Request sets a geometry and a filter for the resampling road; both are taken back here, and
    // again for the whole file below, so that the window's road is the one tested.
    request.geometry.reset();
    request.filter = ResampleFilter::Nearest;
    request.recogniseByContent = byContent;
    request.width = 40;
    request.height = 30;
    EncodedResult result = Run(request);
    EXPECT_GT(result.bytes.Size(), 0);
    EXPECT_EQ(result.warnings, std::vector<std::string>{"the file ends early; the missing part is grey"});
  }
  ResizeRequest request = Request(whole, "whole.jpg", "PNG");
  request.geometry.reset();
  request.filter = ResampleFilter::Nearest;
  EXPECT_TRUE(Run(request).warnings.empty());
}

}  // namespace
}  // namespace talvik::testing
