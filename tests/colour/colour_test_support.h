// Profiles and files for the colour tests, made through Little CMS and
// libjpeg themselves, and Little CMS's own conversion as the reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <lcms2.h>

#include "tests/support/fixture_bytes.h"

namespace talvik::testing {

// Wide-gamut RGB profiles: AdobeRGB's primaries with a 2.2 curve, and
// ProPhoto's (D50) with a 1.8 curve.
Bytes AdobeLikeProfile();
Bytes ProPhotoLikeProfile();
// An RGB profile of the white point, the primaries (red x, y, green x, y,
// blue x, y) and a pure power curve.
Bytes RgbProfileOf(double whiteX, double whiteY, const std::vector<double>& primaries, double exponent);
// Little CMS's own sRGB profile.
Bytes SrgbProfile();
// An RGB profile of more than 65,519 bytes (long tabulated curves).
Bytes LargeProfile();
// A grey profile of a pure power curve.
Bytes GreyProfile(double exponent);
// sRGB with its red and green primaries swapped.
Bytes SwappedRedGreenProfile();
// A CMYK output profile: each ink takes away its share of light from
// the complementary primary of sRGB, and black a little less than all.
Bytes CmykProfile();

// Little CMS's conversion into sRGB (grey: sRGB-curve grey) of `pixels`
// pixels in the formats given, perceptual.
Bytes LcmsToSrgb(const Bytes& profile, const Bytes& samples, size_t pixels, cmsUInt32Number inFormat,
                 cmsUInt32Number outFormat);

// APP2 payloads carrying the profile in `pieces` pieces, numbered in order.
std::vector<Bytes> IccMarkerPayloads(const Bytes& profile, unsigned pieces);
// An iCCP chunk's data for the profile.
Bytes IccpData(const Bytes& profile);

// A PNG file of 8- or 16-bit (big-endian) samples, with extra chunks after
// IHDR; Adam7 interlaced when asked.
Bytes PngWithChunks(uint32_t width, uint32_t height, uint8_t bitDepth, uint8_t colorType, const Bytes& samples,
                    const std::vector<Bytes>& chunks, bool interlaced = false);

// Patches of flat colour, each `patch` pixels square, in a grid of
// columns x rows; the colours step through the cube (or the grey scale).
Bytes PatchSamples(unsigned columns, unsigned rows, unsigned patch, unsigned channels);

}  // namespace talvik::testing
