// Writes the fuzz targets' seed files: small valid images of every layout the
// project's own writers produce, a few files only libjpeg's options make
// (CMYK, restart markers), and whole-road inputs built from them.
//   make_seeds FOLDER   writes FOLDER/bmp, FOLDER/png, FOLDER/jpeg, FOLDER/road,
//                       FOLDER/colour and FOLDER/metadata, and FOLDER/tiff, webp,
//                       gif, heif and jxl where those readers are built
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <lcms2.h>

#include "codecs/format_registry.h"
#include "road/file_type.h"
#include "platform/picture_classes.h"
#include "road/resize_file.h"
#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/bmp_writer.h"
#include "codecs/bmp/little_endian.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/png/png_writer.h"
#include "imaging/memory_image.h"
#include "tests/support/bmp_file_builder.h"
#include "tests/support/jpeg_fixtures.h"
#include "tests/support/png_file_builder.h"
#include "tools/fuzz/road_input.h"
#if TALVIK_WITH_TIFF
#include "tests/support/tiff_fixtures.h"
#endif
#if TALVIK_WITH_WEBP
#include "tests/support/webp_file_builder.h"
#endif
#if TALVIK_WITH_GIF
#include "tests/support/gif_file_builder.h"
#endif
#if TALVIK_WITH_HEIF
#include "tests/support/heif_file_builder.h"
#endif

namespace {

using namespace talvik;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Small and odd-sized, so that partial bytes, padding and partial JPEG blocks
// all occur.
constexpr int kSeedWidth = 11;
// At 11 x 7 a 1-bit row ends 5 bits short of its second byte, a 24-bit BMP row of 33 bytes is
// padded to 36, and neither side is a multiple of 8.
constexpr int kSeedHeight = 7;
constexpr uint32_t kV5HeaderSize = 124;
// The quality libjpeg's defaults choose.
constexpr int kLibjpegDefaultQuality = 75;

// Colours drawn from a palette of `colors` entries, with alpha where asked.
Rgba16 SeedColor(int x, int y, int colors, bool alpha) {
  // The largest sum, in the far corner, is 10 * 3 + 6 * 5 = 60, so 97 colours never wrap, while 40
  // or fewer wrap and reuse their entries.
  const int index = (x * 3 + y * 5) % colors;
  // Multiplying by 257 spreads an 8-bit level over 16 bits, so 255 becomes 65535. At index 3 the
  // red is 3 * 71 = 213, stored as 54741, and the blue is 339, wrapped to 83 before it is widened.
  const auto level = [&](int scale) { return static_cast<uint16_t>((index * scale % 256) * 257); };
  Rgba16 color = MakeColor(level(71), level(29), level(113));
  // Alpha runs from 0 in the first column to 65535 in the last. The scale is tied to kSeedWidth:
  // in a wider image column 11 would give 280 * 257, which no longer fits 16 bits.
  if (alpha) color.alpha = static_cast<uint16_t>((x * 255 / (kSeedWidth - 1)) * 257);
  return color;
}

// Goes through SetColor, so one pattern serves pictures and writer images alike. For a palette
// layout the caller must pass no more colours than the palette can hold.
void Fill(AbstractImage& image, int colors, bool alpha) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) image.SetColor(x, y, SeedColor(x, y, colors, alpha));
}

// A picture of the format at the pixel format, saved the way the platform saves.
Bytes PictureBytes(std::string_view formatName, PixelFormat format, int colors, bool alpha) {
  // Size and pixel format are settled before the raster is filled, so the colours are set in the
  // layout that will be saved.
  auto graphic = CreatePictureOfFormat(BuiltFormat(formatName));
  graphic->SetSize(kSeedWidth, kSeedHeight);
  graphic->SetPixelFormat(format);
  Fill(graphic->Raster(), colors, alpha);
  MemoryStream stream;
  graphic->SaveToStream(stream);
  return stream.Bytes();
}

// The writer arrives with its options already set; only the number of colours and the alpha are
// chosen here.
Bytes WriterBytes(ImageWriter& writer, int colors, bool alpha) {
  MemoryImage image(kSeedWidth, kSeedHeight);
  Fill(image, colors, alpha);
  MemoryStream stream;
  writer.WriteImage(&stream, &image);
  return stream.Bytes();
}

// A 4-bit index reaches 16 colours at most; 40 fit an 8-bit palette and need more than four bits.
// Neighbours in a line differ by 3 in their index, so the encoder meets no two equal pixels side
// by side.
Bytes RleBmp(uint8_t depth) {
  BmpWriter writer;
  writer.SetColorDepth(depth);
  writer.CompressRLE = true;
  return WriterBytes(writer, depth == 4 ? 16 : 40, false);
}

// The same lines stored top-down: a negative height.
Bytes TopDown(Bytes file) {
  // As an unsigned number -7 is 0xFFFFFFF9, stored as F9 FF FF FF. The rows themselves stay where
  // they are, so the picture comes out upside down. The file is a copy, and the caller's bytes
  // keep their positive height.
  bmp::WriteLE32(file.data() + bmp::kFileHeaderSize + bmp::kInfoHeightOffset, static_cast<uint32_t>(-kSeedHeight));
  return file;
}

// Headers our writer never makes, built field by field: the 12-byte core
// header with 3-byte palette entries, and the 124-byte header of a top-down
// 16-bit file whose masks (5-5-5 and one alpha bit) sit inside the header.
Bytes CoreHeaderBmp() {
  // Five 4-bit pixels fill two and a half bytes, and each row is padded to four, which makes 12
  // bytes for three rows. The first row, 01 23 40, holds the indices 0 to 4 and a spare half byte.
  testing::BmpFixture file{.headerSize = bmp::kCoreHeaderSize, .width = 5, .height = 3, .bitCount = 4};
  // Packs three 8-bit parts into one number: entry 1 is 0x40EF10. With i below 16, i * 16 stays at
  // 240 or less, so no part spills into the next.
  for (uint32_t i = 0; i < 16; ++i) file.palette.push_back(0x40u << 16 | (255 - i * 16) << 8 | i * 16);
  file.pixels = {0x01, 0x23, 0x40, 0, 0x56, 0x78, 0x90, 0, 0xAB, 0xCD, 0xE0, 0};
  return file.Bytes();
}

Bytes V5BitfieldsBmp() {
  testing::BmpFixture file{.headerSize = kV5HeaderSize,
                           .width = 3,
                           .height = -2,
                           .bitCount = 16,
                           .compression = bmp::kCompressionBitfields,
                           .masks = {0x7C00, 0x03E0, 0x001F, 0x8000}};
  // Three 2-byte pixels take 6 bytes, padded to 8 a row. Stored low byte first, 1F 80 is 0x801F:
  // the alpha bit and full blue; green and red follow in the same way. The second row is white
  // with the alpha bit set, then black and the grey 0x4210 with it clear.
  file.pixels = {0x1F, 0x80, 0xE0, 0x83, 0x00, 0xFC, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0x10, 0x42, 0, 0};
  return file.Bytes();
}

// With alpha the palette needs an entry for each pair of colour and alpha, so 12 colours can take
// more than 12 entries. The 77 pixels still cannot exceed a PNG palette's 256.
Bytes PngBytes(bool gray, bool palette, bool words, bool alpha) {
  PngWriter writer;
  writer.GrayOutput = gray;
  writer.PaletteOutput = palette;
  writer.WordSamples = words;
  writer.AlphaOutput = alpha;
  return WriterBytes(writer, palette ? 12 : 97, alpha);
}

// JPEG has no alpha channel, so the pattern is drawn opaque, and a grey file is made from the same
// colours by the writer.
Bytes JpegBytes(bool gray, bool progressive, int quality) {
  JpegWriter writer;
  writer.SetGrayscale(gray);
  writer.SetProgressive(progressive);
  writer.SetQuality(quality);
  return WriterBytes(writer, 97, false);
}

// Layouts our writer never makes: CMYK samples, or restart markers every block row.
Bytes LibjpegBytes(J_COLOR_SPACE space, int components, unsigned restartRows) {
  testing::Samples samples{kSeedWidth, kSeedHeight, components, {}};
  // Samples of one pixel lie side by side, so the component count must suit the colour space: 4
  // for CMYK gives rows of 44 samples, 3 for RGB gives 33.
  const size_t rowSamples = static_cast<size_t>(kSeedWidth) * components;
  for (size_t y = 0; y < kSeedHeight; ++y)
    for (size_t i = 0; i < rowSamples; ++i) samples.data.push_back(static_cast<uint8_t>((i * 37 + y * 11) % 256));
  testing::CompressOptions options;
  options.inputSpace = space;
  options.quality = kLibjpegDefaultQuality;
  options.restartRows = restartRows;
  // JFIF describes grey and YCbCr files, so the CMYK file goes without its header.
  options.jfifHeader = space != JCS_CMYK;
  return testing::CompressWithLibjpeg(samples, options);
}

// The name is the file's name in its folder and also the key that Named looks for. It must be
// unique within a folder, or the later seed overwrites the earlier one.
struct Seed {
  std::string name;
  Bytes bytes;
};

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // This one check covers the whole function: a failed open or write leaves the stream in a failed
  // state, which flush does not clear. Flushing here also brings out errors that the destructor
  // would swallow.
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

void WriteSeeds(const fs::path& folder, const std::vector<Seed>& seeds) {
  // A folder that already exists is no error. Files of the same names are replaced, and others in
  // it are left alone.
  fs::create_directories(folder);
  for (const Seed& seed : seeds) WriteFile(folder / seed.name, seed.bytes);
}

// Rows of the seed picture's colours through a format's own row encoder.
Bytes EncodedRows(const FormatDescription& format, uint32_t channels, uint32_t sampleBytes,
                  const EncodeSettings& settings) {
  const RowLayout layout{kSeedWidth, kSeedHeight, channels, sampleBytes};
  const auto encoder = format.createEncoder(settings);
  MemoryStream out;
  // The encoder needs its calls in order: Start with the layout, one WriteRow for each of the 7
  // rows, then Finish.
  encoder->Start(EncoderInput{layout, false}, out);
  std::vector<uint8_t> row(layout.RowBytes());
  for (int y = 0; y < kSeedHeight; ++y) {
    for (int x = 0; x < kSeedWidth; ++x) {
      const Rgba16 colour = SeedColor(x, y, 40, channels == 4);
      const uint16_t samples[] = {colour.red, colour.green, colour.blue, colour.alpha};
      for (uint32_t c = 0; c < channels; ++c) {
        // A single channel takes the green level as its grey. Otherwise the channels follow in
        // order, so three of them leave alpha out.
        const uint16_t sample = samples[channels == 1 ? 1 : c];
        // Two-byte samples are copied in the machine's own byte order. One-byte samples keep the
        // high byte, which restores the level exactly: 54741 >> 8 is 213.
        if (sampleBytes == 2)
          std::copy_n(reinterpret_cast<const uint8_t*>(&sample), 2, row.data() + (x * channels + c) * 2);
        else
          row[x * channels + c] = static_cast<uint8_t>(sample >> 8);
      }
    }
    // The same buffer is refilled for the next row, so the encoder must be done with it when this
    // call returns.
    encoder->WriteRow(row.data());
  }
  // The bytes are taken only after Finish, since an encoder may hold back data until it has all
  // the rows.
  encoder->Finish();
  return out.Bytes();
}

std::vector<Seed> BmpSeeds() {
  // Made once because two seeds use it, as saved and with its height negated.
  const Bytes rgb24 = PictureBytes("BMP", PixelFormat::pf24bit, 97, false);
  // The number of colours follows the depth: 2 for one bit, 16 for four and 40 for eight. Depths
  // without a palette use 97, and alpha is drawn at 32 bits only.
  return {{"mono.bmp", PictureBytes("BMP", PixelFormat::pf1bit, 2, false)},
          {"palette4.bmp", PictureBytes("BMP", PixelFormat::pf4bit, 16, false)},
          {"palette8.bmp", PictureBytes("BMP", PixelFormat::pf8bit, 40, false)},
          {"rgb15.bmp", PictureBytes("BMP", PixelFormat::pf15bit, 97, false)},
          {"rgb16.bmp", PictureBytes("BMP", PixelFormat::pf16bit, 97, false)},
          {"rgb24.bmp", rgb24},
          {"rgb24_top_down.bmp", TopDown(rgb24)},
          {"rgba32.bmp", PictureBytes("BMP", PixelFormat::pf32bit, 97, true)},
          {"rle4.bmp", RleBmp(4)},
          {"rle8.bmp", RleBmp(8)},
          {"core_header4.bmp", CoreHeaderBmp()},
          {"v5_bitfields16_top_down.bmp", V5BitfieldsBmp()}};
}

std::vector<Seed> PngSeeds() {
  // The flags stand for grey, palette, 16-bit samples and alpha, in that order. The last two seeds
  // are saved by the picture class, not by a writer set up here.
  return {{"gray8.png", PngBytes(true, false, false, false)},
          {"gray16_alpha.png", PngBytes(true, false, true, true)},
          {"rgb8.png", PngBytes(false, false, false, false)},
          {"rgba16.png", PngBytes(false, false, true, true)},
          {"palette.png", PngBytes(false, true, false, false)},
          {"palette_alpha.png", PngBytes(false, true, false, true)},
          {"picture_mono.png", PictureBytes("PNG", PixelFormat::pf1bit, 2, false)},
          {"picture_rgba.png", PictureBytes("PNG", PixelFormat::pf32bit, 97, true)}};
}

std::vector<Seed> JpegSeeds() {
  // JpegBytes takes grey, progressive and quality. LibjpegBytes takes the colour space, its
  // component count and the restart interval in block rows, where 0 asks for no markers.
  return {{"colour.jpg", JpegBytes(false, false, 75)},
          {"gray.jpg", JpegBytes(true, false, 90)},
          {"progressive.jpg", JpegBytes(false, true, 75)},
          {"progressive_gray.jpg", JpegBytes(true, true, 50)},
          {"cmyk.jpg", LibjpegBytes(JCS_CMYK, 4, 0)},
          {"restart.jpg", LibjpegBytes(JCS_RGB, 3, 1)}};
}

#if TALVIK_WITH_TIFF
// One file per way the reader takes samples: bits unpacked, planes, tiles,
// each compression family, the library's converter, palette and CMYK.
std::vector<Seed> TiffSeeds() {
  using testing::TiffShape;
  // Builds a file from the default shape plus the few fields a case changes, so each entry below
  // lists just what sets it apart.
  const auto shape = [](auto change) {
    TiffShape s;
    s.width = kSeedWidth;
    s.height = kSeedHeight;
    // Seven rows at two to a strip make four strips, the last holding a single row.
    s.rowsPerStrip = 2;
    // Runs after the common values so that a case can replace them. The YCbCr JPEG case raises
    // rowsPerStrip to 16, because a JPEG strip is coded in whole rows of blocks; all 7 rows then
    // share one strip.
    change(s);
    return testing::TiffBytes(s);
  };
  // TIFF tile sides are multiples of 16, so in the tiled case one 16 x 16 tile is larger than the
  // whole picture, and the reader has to drop the columns and rows beyond 11 x 7.
  return {{"rgb_alpha.tif", shape([](TiffShape& s) { s.alpha = EXTRASAMPLE_UNASSALPHA; })},
          {"grey1_white0.tif", shape([](TiffShape& s) { s.photometric = PHOTOMETRIC_MINISWHITE, s.colourSamples = 1, s.bits = 1; })},
          {"grey12_planes.tif", shape([](TiffShape& s) {
             // Eleven 12-bit samples make 132 bits, so a row ends halfway through its 17th byte.
             // Grey and alpha lie in planes of their own.
             s.photometric = PHOTOMETRIC_MINISBLACK, s.colourSamples = 1, s.bits = 12;
             s.alpha = EXTRASAMPLE_ASSOCALPHA, s.separatePlanes = true;
           })},
          {"rgb16_tiles_deflate.tif", shape([](TiffShape& s) { s.bits = 16, s.tileSide = 16, s.compression = COMPRESSION_ADOBE_DEFLATE; })},
          {"palette4_lzw.tif", shape([](TiffShape& s) { s.photometric = PHOTOMETRIC_PALETTE, s.colourSamples = 1, s.bits = 4, s.compression = COMPRESSION_LZW; })},
          {"cmyk_packbits.tif", shape([](TiffShape& s) { s.photometric = PHOTOMETRIC_SEPARATED, s.colourSamples = 4, s.compression = COMPRESSION_PACKBITS; })},
          {"ycbcr_jpeg.tif", shape([](TiffShape& s) { s.photometric = PHOTOMETRIC_YCBCR, s.compression = COMPRESSION_JPEG, s.rowsPerStrip = 16; })},
          {"ycbcr_raw.tif", shape([](TiffShape& s) { s.photometric = PHOTOMETRIC_YCBCR, s.orientation = ORIENTATION_BOTRIGHT; })}};
}
#endif

#if TALVIK_WITH_WEBP
// Lossy and lossless, with and without alpha, and an animation of two frames.
std::vector<Seed> WebpSeeds() {
  using testing::WebpKind;
  // The two pictures differ in the alpha flag alone. The stills use the one that matches their own
  // alpha argument, and the animation has one frame of each.
  const std::vector<uint8_t> alpha = testing::RgbaPicture(kSeedWidth, kSeedHeight, true);
  const std::vector<uint8_t> opaque = testing::RgbaPicture(kSeedWidth, kSeedHeight, false);
  return {{"lossy.webp", testing::StillWebp(opaque, kSeedWidth, kSeedHeight, WebpKind::Lossy, false)},
          {"lossy_alpha.webp", testing::StillWebp(alpha, kSeedWidth, kSeedHeight, WebpKind::Lossy, true)},
          {"lossless.webp", testing::StillWebp(opaque, kSeedWidth, kSeedHeight, WebpKind::Lossless, false)},
          {"lossless_alpha.webp", testing::StillWebp(alpha, kSeedWidth, kSeedHeight, WebpKind::Lossless, true)},
          {"animation.webp", testing::AnimatedWebp({alpha, opaque}, kSeedWidth, kSeedHeight)}};
}
#endif

#if TALVIK_WITH_GIF
// A plain frame, an interlaced one with a transparent index and a comment,
// and a frame of its own colours placed inside its screen.
std::vector<Seed> GifSeeds() {
  testing::GifFixture plain;
  testing::GifFixture interlaced;
  interlaced.interlaced = true;
  interlaced.transparentIndex = 3;
  interlaced.comment = "seed";
  testing::GifFixture placed;
  placed.localTable = true;
  // The frame covers columns 2 to 8 and rows 1 to 5, so the reader has to fill the screen to the
  // left of it and above it by other means.
  placed.left = 2;
  placed.top = 1;
  placed.width = 7;
  placed.height = 5;
  placed.secondFrame = true;
  // Frames through every disposal, one shown through its transparent index.
  const testing::GifBytes animation = testing::AnimatedGif(
      10, 6,
      {{.width = 10, .height = 6, .index = 1, .delay = 3, .disposal = 1},
       {.left = 1, .top = 1, .width = 4, .height = 3, .index = 5, .delay = 5, .disposal = 2},
       {.left = 3, .width = 7, .height = 6, .index = 8, .leftHalfIndex = 4, .transparentIndex = 4, .disposal = 3},
       {.left = 6, .top = 4, .width = 8, .height = 5, .index = 11}},
      2);
  // In the animation's third frame the left half uses index 4, which is also its transparent
  // index, so what lies beneath shows through. The last frame starts at 6, 4 and measures 8 x 5,
  // so it runs past the right and bottom edges of the 10 x 6 screen.
  return {{"plain.gif", plain.Bytes()},
          {"interlaced.gif", interlaced.Bytes()},
          {"placed.gif", placed.Bytes()},
          {"animation.gif", Bytes(animation.begin(), animation.end())}};
}
#endif

// The colour target's inputs: an ICC profile as it is, as a JPEG file's
// APP2 pieces and as a PNG iCCP chunk's data.
Bytes SrgbProfileBytes() {
  cmsHPROFILE profile = cmsCreate_sRGBProfile();
  cmsUInt32Number size = 0;
  // Without a buffer the call only reports the size needed; the second call fills the buffer made
  // to that size.
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  // The bytes are a copy of their own by now, so the handle can go.
  cmsCloseProfile(profile);
  return bytes;
}

Bytes JpegWithIccPieces(const Bytes& profile, unsigned pieces) {
  static const char kSignature[] = "ICC_PROFILE";
  testing::CompressOptions options;
  // Rounded up so that the pieces cover the whole profile: 601 bytes in 2 pieces give 301 and 300.
  // The count must be at least 1, and at most 255 because it is stored in one byte.
  const size_t step = (profile.size() + pieces - 1) / pieces;
  for (unsigned i = 0; i < pieces; ++i) {
    // sizeof counts the closing zero, which belongs to the 12-byte signature of an ICC marker.
    Bytes payload(kSignature, kSignature + sizeof kSignature);
    // ICC pieces are numbered from 1, and the total follows in each of them.
    payload.push_back(static_cast<uint8_t>(i + 1));
    payload.push_back(static_cast<uint8_t>(pieces));
    // Both ends are held to the profile's size. For 5 bytes in 4 pieces the step is 2 and the last
    // start would be 6; it becomes 5, and that piece is empty instead of reading past the end.
    const size_t begin = std::min(profile.size(), i * step);
    payload.insert(payload.end(), profile.begin() + begin, profile.begin() + std::min(profile.size(), begin + step));
    options.markers.push_back({JPEG_APP0 + 2, payload});
  }
  testing::Samples samples{kSeedWidth, kSeedHeight, 3, Bytes(size_t{kSeedWidth} * kSeedHeight * 3, 0x80)};
  return testing::CompressWithLibjpeg(samples, options);
}

std::vector<Seed> ColourSeeds() {
  const Bytes profile = SrgbProfileBytes();
  // An iCCP chunk opens with the profile's name, the zero that ends it and the compression method,
  // 0 for deflate. The zlib stream follows directly.
  Bytes iccp = {'i', 'c', 'c', 0, 0};
  const Bytes deflated = testing::Zlib(profile);
  iccp.insert(iccp.end(), deflated.begin(), deflated.end());
  return {{"srgb.icc", profile}, {"icc_in_pieces.jpg", JpegWithIccPieces(profile, 2)}, {"iccp_data.bin", iccp}};
}

const Seed& Named(const std::vector<Seed>& seeds, const std::string& name) {
  const auto found = std::find_if(seeds.begin(), seeds.end(), [&](const Seed& seed) { return seed.name == name; });
  // A misspelt name stops the tool here, so a road seed cannot silently go missing.
  if (found == seeds.end()) throw std::logic_error("no seed " + name);
  // The result points into the caller's list, which must outlive it and must not grow meanwhile.
  return *found;
}

Bytes RoadInput(const RoadChoice& choice, const Bytes& source) {
  // The choice comes first and the source file runs to the end. Seeds made earlier no longer mean
  // the same once the layout of RoadChoiceBytes changes.
  Bytes input = RoadChoiceBytes(choice);
  input.insert(input.end(), source.begin(), source.end());
  return input;
}

// The index of the format in the window's types.
int WindowTypeIndex(std::string_view name) {
  // Formats are compared by address, which relies on one shared description for each. Callers also
  // use the index for the road's source and output types, so those lists must begin with the
  // window's types in the same order.
  const std::vector<const FormatDescription*>& types = WindowTypes();
  for (size_t i = 0; i < types.size(); ++i)
    if (types[i] == &BuiltFormat(name)) return static_cast<int>(i);
  throw std::invalid_argument("no window type " + std::string(name));
}

// Each source kind once through the window's road, once through the
// resampling road and once shrunk as a thumbnail, into every result type,
// depth choice and filter between them.
std::vector<Seed> RoadSeeds(const std::vector<Seed>& bmp, const std::vector<Seed>& png,
                            const std::vector<Seed>& jpeg) {
  struct Source {
    const char* type;
    const Seed& seed;
  };
  const Source sources[] = {
      {"BMP", Named(bmp, "mono.bmp")},         {"BMP", Named(bmp, "rle4.bmp")},
      {"BMP", Named(bmp, "rgba32.bmp")},       {"PNG", Named(png, "palette_alpha.png")},
      {"PNG", Named(png, "rgba16.png")},       {"JPEG", Named(jpeg, "colour.jpg")},
      {"JPEG", Named(jpeg, "progressive.jpg")}};
  std::vector<Seed> seeds;
  int n = 0;
  for (const Source& source : sources) {
    // One choice serves the three seeds of a source: the result type and depth set first carry
    // over to the resampled one and the thumbnail.
    RoadChoice choice;
    choice.sourceType = WindowTypeIndex(source.type);
    choice.outputType = n % static_cast<int>(WindowTypes().size());
    // Steps down from Auto: n = 0 gives Auto itself, 1 and 2 give the two indices below it, and 3
    // starts again.
    choice.depth = DepthChoiceAtIndex(static_cast<int>(DepthChoice::Auto) - static_cast<int>(n % 3));
    // Width grows from 5 to 11 while height falls from 9 to 3, so against the 11 x 7 source the
    // early seeds enlarge the height and the later ones shrink it.
    choice.width = 5 + n;
    choice.height = 9 - n;
    seeds.push_back({"road_" + std::to_string(n) + "_" + source.seed.name, RoadInput(choice, source.seed.bytes)});
    // The 1 is added so that Lanczos3 gets its turn before the cycle starts over.
    choice.resampling = static_cast<ResampleFilter>(n % (static_cast<int>(ResampleFilter::Lanczos3) + 1));
    seeds.push_back({"resample_" + std::to_string(n) + "_" + source.seed.name, RoadInput(choice, source.seed.bytes)});
    // Shrunk as a thumbnail by default: the filter chosen by content, every
    // other one in linear light.
    choice.resampling = ResampleFilter::Lanczos3;
    choice.filterByContent = true;
    choice.linearLight = n % 2 == 1;
    // Whole-number division makes this 5 x 3.
    choice.width = kSeedWidth / 2;
    choice.height = kSeedHeight / 2;
    // The loop's counter moves on inside this name, so anything that depends on n has to be set
    // above. The three seeds of a source thereby share one number.
    seeds.push_back({"thumbnail_" + std::to_string(n++) + "_" + source.seed.name, RoadInput(choice, source.seed.bytes)});
  }
  return seeds;
}

// Sources of the formats beyond the window's types, and results of every
// format the window does not write, 16-bit where the format keeps it.
std::vector<Seed> OtherFormatRoadSeeds(const std::vector<Seed>& png) {
  std::vector<Seed> seeds;
  const Seed& deep = Named(png, "rgba16.png");
  const std::vector<const FormatDescription*>& outputs = RoadOutputFormats();
  // Starts behind the window's types, which RoadSeeds already covers as results. With no further
  // formats built, the loop adds nothing.
  for (size_t type = WindowTypes().size(); type < outputs.size(); ++type) {
    RoadChoice choice;
    choice.sourceType = WindowTypeIndex("PNG");
    choice.outputType = static_cast<int>(type);
    choice.resampling = ResampleFilter::Lanczos3;
    choice.depth = outputs[type]->keepsDeepSamples ? DepthChoice::Depth16 : DepthChoice::Auto;
    // Only the width shrinks, from 11 to 5; the height stays at 7.
    choice.width = kSeedWidth / 2;
    choice.height = kSeedHeight;
    const std::string name(outputs[type]->extensions.front());
    seeds.push_back({"to_" + name + "_" + deep.name, RoadInput(choice, deep.bytes)});
  }
  const std::vector<const FormatDescription*>& sources = RoadSourceFormats();
  for (size_t type = WindowTypes().size(); type < sources.size(); ++type) {
    // The source file is made with the format's own encoder, so a format that can only be read has
    // no seed here.
    if (!sources[type]->CanWrite()) continue;
    EncodeSettings settings;
    settings.lossless = true;
    RoadChoice choice;
    choice.sourceType = static_cast<int>(type);
    choice.outputType = WindowTypeIndex("PNG");
    choice.resampling = ResampleFilter::Mitchell;
    // 14 x 5 enlarges one side and shrinks the other in the same run.
    choice.width = kSeedWidth + 3;
    choice.height = kSeedHeight - 2;
    const std::string name(sources[type]->extensions.front());
    seeds.push_back({"from_" + name, RoadInput(choice, EncodedRows(*sources[type], 4, 1, settings))});
  }
  return seeds;
}

// Framed thumbnails: a crop covering its box, a cover cut by content, a
// padded one; and an animation kept, where GIF sources are read.
std::vector<Seed> FramedRoadSeeds(const std::vector<Seed>& png, const std::vector<Seed>& jpeg) {
  std::vector<Seed> seeds;
  // The same choice is altered from seed to seed, so each inherits what the earlier ones set, and
  // moving a block changes the seeds after it. The animation, for one, keeps the 7 x 20 box of the
  // padded picture.
  RoadChoice choice;
  choice.resampling = ResampleFilter::Lanczos3;
  choice.sourceType = WindowTypeIndex("JPEG");
  choice.outputType = WindowTypeIndex("PNG");
  choice.width = 7;
  choice.height = 7;
  // To cover 7 x 7 the 11 x 7 picture keeps its height, which leaves 4 columns to cut; gravity
  // decides on which side.
  choice.boxFit = BoxFit::Cover;
  choice.crop = true;
  choice.gravity = Gravity::SouthEast;
  seeds.push_back({"crop_cover_colour.jpg", RoadInput(choice, Named(jpeg, "colour.jpg").bytes)});
  choice.crop = false;
  choice.gravity = Gravity::Attention;
  seeds.push_back({"attention_colour.jpg", RoadInput(choice, Named(jpeg, "colour.jpg").bytes)});
  choice.sourceType = WindowTypeIndex("PNG");
  choice.outputType = WindowTypeIndex("JPEG");
  choice.boxFit = BoxFit::Contain;
  choice.gravity = Gravity::Centre;
  // Fitting 11 x 7 into 7 x 20 is limited by the width and gives about 4 rows of picture, so most
  // of the box is padding. The result is a JPEG, so neither padding nor transparent pixels can
  // stay transparent.
  choice.height = 20;
  seeds.push_back({"contain_palette_alpha.png", RoadInput(choice, Named(png, "palette_alpha.png").bytes)});
#if TALVIK_WITH_GIF && TALVIK_WITH_WEBP
  const std::vector<const FormatDescription*>& sources = RoadSourceFormats();
  const std::vector<const FormatDescription*>& outputs = RoadOutputFormats();
  // Looks in the list it is given, because a format's place among the sources need not be its
  // place among the results.
  const auto index = [](const std::vector<const FormatDescription*>& formats, std::string_view name) {
    for (size_t i = 0; i < formats.size(); ++i)
      if (formats[i]->name == name) return static_cast<int>(i);
    throw std::invalid_argument("no road format " + std::string(name));
  };
  choice.sourceType = index(sources, "GIF");
  choice.outputType = index(outputs, "WebP");
  choice.boxFit = BoxFit::Cover;
  choice.gravity = Gravity::Entropy;
  const testing::GifBytes animation = testing::AnimatedGif(
      12, 9, {{.width = 12, .height = 9, .index = 3, .delay = 4, .disposal = 3},
              {.left = 2, .top = 1, .width = 5, .height = 4, .index = 7, .leftHalfIndex = 2, .transparentIndex = 2,
               .disposal = 2}},
      0);
  seeds.push_back({"animation.gif", RoadInput(choice, Bytes(animation.begin(), animation.end()))});
#endif
  return seeds;
}

#if TALVIK_WITH_JXL
// Lossy and lossless files, grey and with alpha, 16-bit, and one in a
// container with a profile, EXIF and XMP boxes.
std::vector<Seed> JxlSeeds() {
  const FormatDescription& jxl = BuiltFormat("JPEG XL");
  EncodeSettings lossy;
  EncodeSettings lossless;
  lossless.lossless = true;
  // Copied after the flag is set, so the boxed file is lossless too.
  EncodeSettings boxed = lossless;
  const ColourDescription profile{ColourDescription::Kind::Icc, SrgbProfileBytes()};
  // The EXIF block is the smallest complete one: an 8-byte big-endian header pointing to offset 8,
  // a directory of 0 entries and a zero link, 14 bytes in all.
  const std::vector<MetadataBlock> blocks = {
      {MetadataBlock::Kind::Exif, {}, {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0}},
      {MetadataBlock::Kind::Xmp, {}, {'<', 'x', '/', '>'}}};
  // The settings hold only addresses, so the profile and the blocks must live until the last
  // EncodedRows call below has run.
  boxed.profile = &profile;
  boxed.metadata = &blocks;
  // The numbers are channels and bytes per sample. The boxed file has three channels, to match its
  // RGB profile.
  return {{"lossy_rgb.jxl", EncodedRows(jxl, 3, 1, lossy)},
          {"lossy_alpha.jxl", EncodedRows(jxl, 4, 1, lossy)},
          {"lossless_grey.jxl", EncodedRows(jxl, 1, 1, lossless)},
          {"lossless_rgba16.jxl", EncodedRows(jxl, 4, 2, lossless)},
          {"boxes.jxl", EncodedRows(jxl, 3, 1, boxed)}};
}
#endif

#if TALVIK_WITH_HEIF
// HEVC and AV1 files with alpha, 10-bit samples, a turn, a stored thumbnail
// and metadata between them.
std::vector<Seed> HeifSeeds() {
  using testing::HeifFixture;
  using testing::MakeHeifFile;
  // The 40 x 24 picture is larger than the others so that its 12-pixel thumbnail is smaller than
  // the image. The ICC data in the last file is 64 bytes of value 1, not a real profile, and its
  // EXIF block is a bare header.
  return {{"rgb.heic", MakeHeifFile({.width = kSeedWidth, .height = kSeedHeight})},
          {"alpha_turned.heic", MakeHeifFile({.width = kSeedWidth, .height = kSeedHeight, .alpha = true,
                                              .orientation = heif_orientation_rotate_90_cw})},
          {"deep_thumbnail.heic", MakeHeifFile({.width = 40, .height = 24, .bits = 10, .thumbnailSide = 12})},
          {"alpha.avif", MakeHeifFile({.compression = heif_compression_AV1, .width = kSeedWidth,
                                       .height = kSeedHeight, .alpha = true})},
          {"metadata.avif", MakeHeifFile({.compression = heif_compression_AV1, .width = kSeedWidth,
                                          .height = kSeedHeight, .icc = Bytes(64, 1),
                                          .exif = {'M', 'M', 0, 42, 0, 0, 0, 8}, .xmp = "<x/>"})}};
}
#endif

// EXIF blocks (TIFF bytes) in both byte orders, one linking a stored
// thumbnail, and an XMP packet with an orientation.
std::vector<Seed> MetadataSeeds() {
  const auto tiff = [](Bytes payload) {
    // Cuts off what precedes the TIFF header in a JPEG marker, since these seeds must begin with
    // the byte order mark. The payload has to be at least that long.
    payload.erase(payload.begin(), payload.begin() + testing::kExifTiffStart);
    return payload;
  };
  Bytes linked = tiff(testing::ExifOrientationPayload(6));
  // The block's last four bytes serve as the directory's link to the next one, low byte first;
  // this sets the low byte to 8.
  linked[linked.size() - 4] = 8;
  // States the orientation twice, as an attribute and as an element, the two ways XMP can write a
  // property.
  const std::string xmp = "<rdf:Description tiff:Orientation=\"6\"/><tiff:Orientation>6</tiff:Orientation>";
  return {{"exif_little.tif", tiff(testing::ExifOrientationPayload(3))},
          {"exif_big.tif", tiff(testing::ExifOrientationPayload(8, true))},
          {"exif_linked.tif", linked},
          {"xmp.xml", Bytes(xmp.begin(), xmp.end())}};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FOLDER\n");
    return 2;
  }
  const fs::path folder = argv[1];
  // These three lists are kept because the road seeds are built from their files as well.
  const std::vector<Seed> bmp = BmpSeeds();
  const std::vector<Seed> png = PngSeeds();
  const std::vector<Seed> jpeg = JpegSeeds();
  WriteSeeds(folder / "bmp", bmp);
  WriteSeeds(folder / "png", png);
  WriteSeeds(folder / "jpeg", jpeg);
  std::vector<Seed> road = RoadSeeds(bmp, png, jpeg);
  const std::vector<Seed> others = OtherFormatRoadSeeds(png);
  // All road seeds go into one folder, so names must differ across the three lists; their prefixes
  // see to that.
  road.insert(road.end(), others.begin(), others.end());
  const std::vector<Seed> framed = FramedRoadSeeds(png, jpeg);
  road.insert(road.end(), framed.begin(), framed.end());
  WriteSeeds(folder / "road", road);
#if TALVIK_WITH_TIFF
  WriteSeeds(folder / "tiff", TiffSeeds());
#endif
#if TALVIK_WITH_WEBP
  WriteSeeds(folder / "webp", WebpSeeds());
#endif
#if TALVIK_WITH_GIF
  WriteSeeds(folder / "gif", GifSeeds());
#endif
#if TALVIK_WITH_HEIF
  WriteSeeds(folder / "heif", HeifSeeds());
#endif
#if TALVIK_WITH_JXL
  WriteSeeds(folder / "jxl", JxlSeeds());
#endif
  // The colour and metadata seeds depend on no optional reader, so they are written in every
  // build.
  WriteSeeds(folder / "colour", ColourSeeds());
  WriteSeeds(folder / "metadata", MetadataSeeds());
  return 0;
}
