// The C libraries built for the Windows program link in statically and work
// before any codec uses them: each answers with the version its header was
// made for (so no other copy on the build machine was taken instead) and does
// a small piece of its real work with the features its build asked for
// (libimagequant tells no version).
// libjpeg is left to the JPEG codec's own suites.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gif_lib.h>
#include <jxl/decode.h>
#include <jxl/encode.h>
#include <lcms2.h>
#include <libimagequant.h>
#include <libheif/heif.h>
#include <tiffio.h>
#include <tiffvers.h>
#include <webp/decode.h>
#include <webp/encode.h>
#include <zlib.h>

namespace {

TEST(WindowsLibraries, ZlibMatchesItsHeader) {
  // zlibVersion() answers for the linked library and ZLIB_VERSION for the header compiled against.
  // The strings are compared whole, so a difference in the last part of the version fails too.
  EXPECT_STREQ(zlibVersion(), ZLIB_VERSION);
}

TEST(WindowsLibraries, LittleCmsMatchesItsHeaderAndConvertsToLab) {
  EXPECT_EQ(cmsGetEncodedCMMversion(), LCMS_VERSION);
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  // A null white point gives the Lab profile D50, the white of the profile connection space.
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  // TYPE_Lab_DBL makes the transform write doubles laid out as cmsCIELab, so the result can be
  // passed directly. White is the plainest probe: 255, 255, 255 has to land on L 100 with a and b
  // at 0.
  cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0);
  ASSERT_NE(transform, nullptr);
  const uint8_t white[3] = {255, 255, 255};
  cmsCIELab result{};
  cmsDoTransform(transform, white, &result, 1);
  EXPECT_NEAR(result.L, 100.0, 0.01);
  EXPECT_NEAR(result.a, 0.0, 0.01);
  EXPECT_NEAR(result.b, 0.0, 0.01);
  cmsDeleteTransform(transform);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
}

TEST(WindowsLibraries, LibwebpRoundTripsALosslessPicture) {
  constexpr int kWidth = 3;
  constexpr int kHeight = 2;
  // No pixel is wholly transparent: lossless WebP need not keep the colour
  // under an alpha of 0.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 1,
                                     1, 2, 3, 4, 250, 251, 252, 253, 9, 99, 199, 255};
  uint8_t* encoded = nullptr;
  // The stride is in bytes: 3 pixels of 4 bytes make 12 a row, 24 for both rows. The library
  // allocates the output and returns 0 on failure.
  const size_t size = WebPEncodeLosslessRGBA(rgba.data(), kWidth, kHeight, kWidth * 4, &encoded);
  ASSERT_GT(size, 0u);
  int width = 0;
  int height = 0;
  uint8_t* decoded = WebPDecodeRGBA(encoded, size, &width, &height);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  // The decoder returns its rows without padding, 3 x 2 x 4 = 24 bytes, so the buffer can be
  // compared with the source as one run.
  EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + rgba.size()), rgba);
  // Both buffers come from libwebp's allocator and have to go back through WebPFree.
  WebPFree(decoded);
  WebPFree(encoded);
}

TEST(WindowsLibraries, LibtiffMatchesItsHeaderAndHasItsCompressions) {
  EXPECT_STREQ(TIFFGetVersion(), TIFFLIB_VERSION_STR);
  // A codec left out of libtiff's build can still be listed by name, so the test asks whether each
  // one is configured.
  for (const uint16_t compression : {COMPRESSION_LZW, COMPRESSION_PACKBITS, COMPRESSION_ADOBE_DEFLATE,
                                     COMPRESSION_JPEG, COMPRESSION_OJPEG, COMPRESSION_WEBP})
    EXPECT_TRUE(TIFFIsCODECConfigured(compression)) << "compression " << compression;
}

TEST(WindowsLibraries, GiflibNamesItsErrors) {
  const char* text = GifErrorString(D_GIF_ERR_NOT_GIF_FILE);
  // GifErrorString gives null for a code it does not know, and a std::string cannot be built from
  // null, so this check has to stop the test first.
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text), "");
}

TEST(WindowsLibraries, LibheifMatchesItsHeaderDecodesHevcAndAv1AndEncodesAv1) {
  EXPECT_EQ(heif_get_version_number(), static_cast<uint32_t>(LIBHEIF_NUMERIC_VERSION));
  ASSERT_EQ(heif_init(nullptr).code, heif_error_Ok);
  EXPECT_TRUE(heif_have_decoder_for_format(heif_compression_HEVC));
  // The build is expected to read HEVC but not write it; linking an HEVC encoder into libheif
  // would fail here.
  EXPECT_FALSE(heif_have_encoder_for_format(heif_compression_HEVC));
  EXPECT_TRUE(heif_have_decoder_for_format(heif_compression_AV1)) << "dav1d";
  EXPECT_TRUE(heif_have_encoder_for_format(heif_compression_AV1)) << "libaom";
  heif_deinit();
}

TEST(WindowsLibraries, LibjxlMatchesItsHeaderAndRoundTripsALosslessPicture) {
  // The library packs its version into one decimal number: 1, 2 and 3 would give 1002003.
  EXPECT_EQ(JxlDecoderVersion(),
            static_cast<uint32_t>(JPEGXL_MAJOR_VERSION * 1000000 + JPEGXL_MINOR_VERSION * 1000 + JPEGXL_PATCH_VERSION));
  const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 1, 2, 3, 250, 251, 252, 9, 99, 199};
  const JxlPixelFormat format{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  JxlEncoder* encoder = JxlEncoderCreate(nullptr);
  JxlBasicInfo basic;
  JxlEncoderInitBasicInfo(&basic);
  basic.xsize = 3;
  basic.ysize = 2;
  // Lossless coding needs the original colour space. Without this flag libjxl converts the picture
  // to its own XYB space, and the samples would not come back exactly.
  basic.uses_original_profile = JXL_TRUE;
  ASSERT_EQ(JxlEncoderSetBasicInfo(encoder, &basic), JXL_ENC_SUCCESS);
  JxlColorEncoding srgb;
  JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);
  // The encoder accepts a colour encoding only once the basic info is set.
  ASSERT_EQ(JxlEncoderSetColorEncoding(encoder, &srgb), JXL_ENC_SUCCESS);
  JxlEncoderFrameSettings* frame = JxlEncoderFrameSettingsCreate(encoder, nullptr);
  ASSERT_EQ(JxlEncoderSetFrameLossless(frame, JXL_TRUE), JXL_ENC_SUCCESS);
  ASSERT_EQ(JxlEncoderAddImageFrame(frame, &format, rgb.data(), rgb.size()), JXL_ENC_SUCCESS);
  // Tells the encoder that no frame follows, so that the output below can be finished.
  JxlEncoderCloseInput(encoder);
  std::vector<uint8_t> file(4096);
  uint8_t* next = file.data();
  size_t available = file.size();
  // Success means the whole file fitted into the 4096 bytes; a fuller buffer would ask for more
  // output space instead. `available` is what stayed unused, so with 4000 left the file is 96
  // bytes.
  ASSERT_EQ(JxlEncoderProcessOutput(encoder, &next, &available), JXL_ENC_SUCCESS);
  file.resize(file.size() - available);
  JxlEncoderDestroy(encoder);

  JxlDecoder* decoder = JxlDecoderCreate(nullptr);
  // Only the full image is subscribed to, so the decoder does not stop for the basic info or the
  // colour encoding, and its first stop is the request for an output buffer.
  ASSERT_EQ(JxlDecoderSubscribeEvents(decoder, JXL_DEC_FULL_IMAGE), JXL_DEC_SUCCESS);
  ASSERT_EQ(JxlDecoderSetInput(decoder, file.data(), file.size()), JXL_DEC_SUCCESS);
  JxlDecoderCloseInput(decoder);
  std::vector<uint8_t> decoded(rgb.size());
  ASSERT_EQ(JxlDecoderProcessInput(decoder), JXL_DEC_NEED_IMAGE_OUT_BUFFER);
  ASSERT_EQ(JxlDecoderSetImageOutBuffer(decoder, &format, decoded.data(), decoded.size()), JXL_DEC_SUCCESS);
  ASSERT_EQ(JxlDecoderProcessInput(decoder), JXL_DEC_FULL_IMAGE);
  JxlDecoderDestroy(decoder);
  EXPECT_EQ(decoded, rgb);
}

TEST(WindowsLibraries, LibimagequantKeepsAFewColoursExactly) {
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 0, 0, 255};
  liq_attr* attr = liq_attr_create();
  // The image refers to the pixels without copying them, so `rgba` has to outlive it. The last 0
  // selects the default gamma.
  liq_image* image = liq_image_create_rgba(attr, rgba.data(), 2, 2, 0);
  liq_result* result = nullptr;
  ASSERT_EQ(liq_image_quantize(image, attr, &result), LIQ_OK);
  std::vector<uint8_t> indices(4);
  ASSERT_EQ(liq_write_remapped_image(result, image, indices.data(), indices.size()), LIQ_OK);
  // The palette is taken after remapping, because remapping may still adjust its colours. It
  // belongs to the result and goes with it.
  const liq_palette* palette = liq_get_palette(result);
  // Four pixels but three colours, as red comes twice.
  EXPECT_EQ(palette->count, 3u);
  for (size_t p = 0; p < indices.size(); ++p) {
    // The order of the palette is not fixed, so each pixel is checked through its index. Only red,
    // green and blue are compared.
    const liq_color& colour = palette->entries[indices[p]];
    EXPECT_EQ((std::vector<uint8_t>{colour.r, colour.g, colour.b}), std::vector<uint8_t>(&rgba[p * 4], &rgba[p * 4 + 3]));
  }
  liq_result_destroy(result);
  liq_image_destroy(image);
  liq_attr_destroy(attr);
}

}  // namespace
