/*
 * Makes the colour tests' ICC profiles through Little CMS and serialises them to bytes, which can
 * then be wrapped as JPEG marker payloads, iCCP data or whole PNG files. Each profile builder
 * opens a handle, fills it and ends in Saved, so callers hold plain bytes and no library handles.
 * LcmsToSrgb goes the other way: it opens such bytes again and converts samples, giving the tests
 * a reference to compare with. Curves and pipelines may be freed before saving, because a Little
 * CMS profile keeps its own copies of the tags written to it.
 */
#include "tests/colour/colour_test_support.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "tests/support/png_file_builder.h"

namespace talvik::testing {

namespace {

// Closes the handle at the end of its scope. The constructor throws on null, so the destructor
// never runs for a null handle; copying is deleted because two owners would close the same profile
// twice.
struct Profile {
  cmsHPROFILE handle;
  explicit Profile(cmsHPROFILE h) : handle(h) {
    if (handle == nullptr) throw std::runtime_error("Little CMS made no profile");
  }
  ~Profile() { cmsCloseProfile(handle); }
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;
};

struct Curve {
  cmsToneCurve* handle;
  explicit Curve(double exponent) : handle(cmsBuildGamma(nullptr, exponent)) {}
  ~Curve() { cmsFreeToneCurve(handle); }
  Curve(const Curve&) = delete;
  Curve& operator=(const Curve&) = delete;
};

// The first call, with a null buffer, only reports the size needed; the second fills a buffer of
// that size. The caller still owns the handle.
Bytes Saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  Bytes bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  return bytes;
}

// One curve stands for all three channels, so grey samples stay neutral whatever the exponent.
Bytes RgbProfile(cmsCIExyY white, cmsCIExyYTRIPLE primaries, double exponent) {
  Curve curve(exponent);
  cmsToneCurve* curves[] = {curve.handle, curve.handle, curve.handle};
  Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
  return Saved(profile.handle);
}

cmsCIExyY D65() { return {0.3127, 0.3290, 1}; }

// Lab of the light the naive ink rule gives, for the CMYK table.
cmsInt32Number SampleInk(const cmsUInt16Number in[], cmsUInt16Number out[], void* cargo) {
  // The cargo is the transform CmykProfile passes to the sampler. It must take 16-bit RGB and give
  // 16-bit Lab, as rgb and out are laid out here.
  auto* toLab = static_cast<cmsHTRANSFORM>(cargo);
  constexpr double kFull = 65535.0;
  const double black = in[3] / kFull * 0.9;
  cmsUInt16Number rgb[3];
  // Ink 0 to 2 darkens red, green and blue in turn, and black dims all three. Full first ink alone
  // gives 0, 65535, 65535. The 0.5 rounds, since the cast truncates.
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<cmsUInt16Number>((1 - in[c] / kFull) * (1 - black) * kFull + 0.5);
  cmsDoTransform(toLab, rgb, out, 1);
  // A false answer would stop the sampling with the table part filled.
  return TRUE;
}

}  // namespace

Bytes AdobeLikeProfile() { return RgbProfile(D65(), {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, 2.2); }

Bytes ProPhotoLikeProfile() {
  return RgbProfile({0.3457, 0.3585, 1}, {{0.7347, 0.2653, 1}, {0.1596, 0.8404, 1}, {0.0366, 0.0001, 1}}, 1.8);
}

// Needs at least six numbers in p, as the indexing does not check its length.
Bytes RgbProfileOf(double whiteX, double whiteY, const std::vector<double>& p, double exponent) {
  return RgbProfile({whiteX, whiteY, 1}, {{p[0], p[1], 1}, {p[2], p[3], 1}, {p[4], p[5], 1}}, exponent);
}

Bytes SrgbProfile() {
  Profile profile(cmsCreate_sRGBProfile());
  return Saved(profile.handle);
}

// Each curve's table takes 40,000 x 2 = 80,000 bytes, so one curve alone exceeds the 65,519 bytes
// of profile that a single JPEG marker can hold.
Bytes LargeProfile() {
  constexpr cmsUInt32Number kEntries = 40000;
  std::vector<cmsUInt16Number> table(kEntries);
  // Dividing by kEntries - 1 makes the last entry exactly 65535; the first is 0.
  for (cmsUInt32Number i = 0; i < kEntries; ++i)
    table[i] = static_cast<cmsUInt16Number>(65535.0 * std::pow(i / double(kEntries - 1), 2.2) + 0.5);
  cmsToneCurve* curves[3];
  for (auto& curve : curves) curve = cmsBuildTabulatedToneCurve16(nullptr, kEntries, table.data());
  const cmsCIExyY white = D65();
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
  Profile profile(cmsCreateRGBProfile(&white, &primaries, curves));
  for (auto* curve : curves) cmsFreeToneCurve(curve);
  return Saved(profile.handle);
}

Bytes GreyProfile(double exponent) {
  Curve curve(exponent);
  const cmsCIExyY white = D65();
  Profile profile(cmsCreateGrayProfile(&white, curve.handle));
  return Saved(profile.handle);
}

Bytes SwappedRedGreenProfile() {
  const cmsCIExyYTRIPLE swapped = {{0.30, 0.60, 1}, {0.64, 0.33, 1}, {0.15, 0.06, 1}};
  return RgbProfile(D65(), swapped, 2.2);
}

// Writes only the device-to-Lab table, so the profile serves as a source of conversions and not as
// a target. With 9 grid points for each of 4 inks, SampleInk fills 9^4 = 6561 nodes.
Bytes CmykProfile() {
  constexpr cmsUInt32Number kGridPoints = 9;
  Profile srgb(cmsCreate_sRGBProfile());
  Profile lab(cmsCreateLab4Profile(nullptr));
  // The Lab encoding must match the profile version set below: version 2 writes L* 100 as 0xFF00,
  // version 4 as 0xFFFF, and mixing them would shift the colours.
  cmsHTRANSFORM toLab = cmsCreateTransform(srgb.handle, TYPE_RGB_16, lab.handle, TYPE_LabV2_16, INTENT_PERCEPTUAL, 0);
  Profile profile(cmsCreateProfilePlaceholder(nullptr));
  cmsSetProfileVersion(profile.handle, 2.1);
  cmsSetDeviceClass(profile.handle, cmsSigOutputClass);
  cmsSetColorSpace(profile.handle, cmsSigCmykData);
  cmsSetPCS(profile.handle, cmsSigLabData);
  cmsPipeline* pipeline = cmsPipelineAlloc(nullptr, 4, 3);
  cmsStage* table = cmsStageAllocCLut16bit(nullptr, kGridPoints, 4, 3, nullptr);
  cmsStageSampleCLut16bit(table, SampleInk, toLab, 0);
  // The pipeline now owns the stage and frees it with itself, so the stage has no free of its own.
  cmsPipelineInsertStage(pipeline, cmsAT_BEGIN, table);
  cmsWriteTag(profile.handle, cmsSigAToB0Tag, pipeline);
  cmsWriteTag(profile.handle, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsPipelineFree(pipeline);
  cmsDeleteTransform(toLab);
  return Saved(profile.handle);
}

Bytes LcmsToSrgb(const Bytes& profile, const Bytes& samples, size_t pixels, cmsUInt32Number inFormat,
                 cmsUInt32Number outFormat) {
  Profile source(cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size())));
  // Gamma, a, b, c and d of Little CMS's type 4 curve: (a x + b)^gamma from x = d upwards, c x
  // below it.
  const cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
  const cmsCIExyY white = D65();
  const bool grey = T_COLORSPACE(outFormat) == PT_GRAY;
  Profile target(grey ? cmsCreateGrayProfile(&white, curve) : cmsCreate_sRGBProfile());
  cmsFreeToneCurve(curve);
  // Without this flag Little CMS leaves the output's extra channels unwritten.
  const cmsUInt32Number flags = T_EXTRA(inFormat) != 0 ? cmsFLAGS_COPY_ALPHA : 0;
  cmsHTRANSFORM transform =
      cmsCreateTransform(source.handle, inFormat, target.handle, outFormat, INTENT_PERCEPTUAL, flags);
  if (transform == nullptr) throw std::runtime_error("Little CMS made no transform");
  // T_BYTES answers 0 for double samples, so outFormat must use a narrower type. One TYPE_RGB_8
  // pixel takes (3 + 0) x 1 = 3 bytes.
  Bytes out(pixels * (T_CHANNELS(outFormat) + T_EXTRA(outFormat)) * T_BYTES(outFormat));
  cmsDoTransform(transform, samples.data(), out.data(), static_cast<cmsUInt32Number>(pixels));
  cmsDeleteTransform(transform);
  return out;
}

std::vector<Bytes> IccMarkerPayloads(const Bytes& profile, unsigned pieces) {
  std::vector<Bytes> payloads;
  // Rounded up so that the pieces cover the whole profile: 10 bytes in 4 pieces go as 3, 3, 3 and
  // 1. The clamping below lets late pieces be empty, as with 6 bytes in 4: 2, 2, 2, 0. pieces must
  // be 1 to 255, since it divides here and is stored in one byte.
  const size_t step = (profile.size() + pieces - 1) / pieces;
  for (unsigned i = 0; i < pieces; ++i) {
    static const char kSignature[] = "ICC_PROFILE";
    // sizeof counts the closing zero, which belongs to the signature: 12 bytes, then the piece
    // number (from 1) at index 12 and the count at index 13.
    Bytes payload(kSignature, kSignature + sizeof kSignature);
    payload.push_back(static_cast<uint8_t>(i + 1));
    payload.push_back(static_cast<uint8_t>(pieces));
    const size_t begin = std::min(profile.size(), i * step);
    const size_t end = std::min(profile.size(), begin + step);
    payload.insert(payload.end(), profile.begin() + static_cast<std::ptrdiff_t>(begin),
                   profile.begin() + static_cast<std::ptrdiff_t>(end));
    payloads.push_back(payload);
  }
  return payloads;
}

Bytes IccpData(const Bytes& profile) {
  // The profile name, its closing zero, and compression method 0 (deflate).
  Bytes data = {'t', 'e', 's', 't', 0, 0};
  const Bytes deflated = Zlib(profile);
  data.insert(data.end(), deflated.begin(), deflated.end());
  return data;
}

Bytes PngWithChunks(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, const Bytes& samples,
                    const std::vector<Bytes>& chunks, bool interlaced) {
  // Samples must be packed without padding between rows, and height must not be 0.
  const size_t rowBytes = samples.size() / height;
  std::vector<Bytes> rows;
  std::vector<Bytes> middle = chunks;
  if (!interlaced) {
    for (uint32_t y = 0; y < height; ++y)
      rows.emplace_back(samples.begin() + static_cast<std::ptrdiff_t>(y * rowBytes),
                        samples.begin() + static_cast<std::ptrdiff_t>((y + 1) * rowBytes));
    middle.push_back(Chunk("IDAT", Zlib(FilteredRows(rows))));
    return PngFile(Ihdr(width, height, bitDepth, colorType), middle);
  }
  // Adam7, pass by pass; each pass's rows prefixed with filter type 0.
  static const unsigned kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
  // Pairs of x and y, as in kStart. The fourth pass, for one, takes columns 2, 6, 10 and so on of
  // rows 0, 4, 8.
  static const unsigned kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
  const size_t pixelBytes = rowBytes / width;
  Bytes raw;
  for (int pass = 0; pass < 7; ++pass) {
    for (uint32_t y = kStart[pass][1]; y < height; y += kStep[pass][1]) {
      // A pass without columns must add no filter bytes either: in an image 4 pixels wide the
      // second pass, starting at column 4, is empty.
      if (kStart[pass][0] >= width) break;
      raw.push_back(0);
      for (uint32_t x = kStart[pass][0]; x < width; x += kStep[pass][0]) {
        const uint8_t* pixel = samples.data() + y * rowBytes + x * pixelBytes;
        raw.insert(raw.end(), pixel, pixel + pixelBytes);
      }
    }
  }
  middle.push_back(Chunk("IDAT", Zlib(raw)));
  return PngFile(Ihdr(width, height, bitDepth, colorType, 1), middle);
}

Bytes PatchSamples(unsigned columns, unsigned rows, unsigned patch, unsigned channels) {
  const unsigned width = columns * patch;
  Bytes samples(size_t{width} * rows * patch * channels);
  for (unsigned y = 0; y < rows * patch; ++y)
    for (unsigned x = 0; x < width; ++x) {
      // Patches count along each row first. Patch 0 has channels 0, 23, 46 and patch 1 has 37,
      // 121, 205, so neighbouring patches and channels differ.
      const unsigned index = (y / patch) * columns + x / patch;
      for (unsigned c = 0; c < channels; ++c)
        samples[(size_t{y} * width + x) * channels + c] = static_cast<uint8_t>((index * (37 + 61 * c) + 23 * c) % 256);
    }
  return samples;
}

}  // namespace talvik::testing
