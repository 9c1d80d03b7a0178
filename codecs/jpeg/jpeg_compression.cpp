/*
 * Drives one libjpeg compression from settings to finished file. The constructor creates the
 * object, attaches the stream and applies the settings; after that the calls must run Start, any
 * markers, the rows from top to bottom, then Finish, all on the same library object. Library calls
 * made after creation go through Guard, which turns a library failure into an exception. The
 * memory estimate needs only the settings, and shares the sampling factors with the set-up so that
 * the two agree.
 */
#include "codecs/jpeg/jpeg_compression.h"

#include <algorithm>
#include <limits>

namespace talvik {

namespace {

struct SamplingFactors {
  int horizontal;
  int vertical;
};

// The luma component's factors; both chroma components keep 1 x 1.
SamplingFactors LumaFactors(ChromaSubsampling subsampling) {
  switch (subsampling) {
    case ChromaSubsampling::Sub422: return {2, 1};
    case ChromaSubsampling::Sub444: return {1, 1};
    case ChromaSubsampling::Auto:
    case ChromaSubsampling::Sub420: break;
  }
  return {2, 2};
}

void SetSubsampling(jpeg_compress_struct& info, ChromaSubsampling subsampling) {
  const SamplingFactors luma = LumaFactors(subsampling);
  // Component 0 is luma, because the library's defaults turn RGB input into YCbCr.
  info.comp_info[0].h_samp_factor = luma.horizontal;
  info.comp_info[0].v_samp_factor = luma.vertical;
}

// Pixels of an MCU side at most (chroma shared by 2 x 2).
constexpr uint64_t kLargestMcuSide = 16;
constexpr uint64_t kCoefficientBytes = 2;

}  // namespace

uint64_t JpegCompressionSettings::CoefficientBytes() const {
  const auto padded = [](uint64_t side) { return (side + kLargestMcuSide - 1) / kLargestMcuSide * kLargestMcuSide; };
  const uint64_t pixels = padded(width) * padded(height);
  uint64_t chromaSamples = 0;  // of both chroma components, per luma sample
  if (!grayscale) {
    const SamplingFactors luma = LumaFactors(subsampling);
    // Example for 100 x 50 at 2 x 2: padded to 112 x 64 there are 7168 luma samples, 2 * 7168 / 4
    // = 3584 chroma samples, and 10752 * 2 = 21504 bytes.
    chromaSamples = 2 * pixels / (static_cast<uint64_t>(luma.horizontal) * luma.vertical);
  }
  return (pixels + chromaSamples) * kCoefficientBytes;
}

int ClampJpegQuality(int quality) { return std::clamp(quality, 0, static_cast<int>(std::numeric_limits<uint8_t>::max())); }

JpegCompression::JpegCompression(Stream& stream, const JpegCompressionSettings& settings) {
  AttachJpegErrorManager(info_.err, errors_);
  auto create = [this] { jpeg_create_compress(&info_); };
  if (!CallJpegLibrary(errors_, create)) {
    // The destructor will not run; release what a half-done creation holds.
    jpeg_destroy_compress(&info_);
    RaiseJpegError();
  }
  InstallJpegStreamDestination(info_, destination_, stream);
  jpeg_compress_struct& info = info_;
  info.image_width = static_cast<JDIMENSION>(settings.width);
  info.image_height = static_cast<JDIMENSION>(settings.height);
  info.input_components = static_cast<int>(settings.Components());
  info.in_color_space = settings.grayscale ? JCS_GRAYSCALE : JCS_RGB;
  const int quality = ClampJpegQuality(settings.quality);
  try {
    Guard([&] {
      // Needs in_color_space set beforehand, and must come first here: it resets quality, sampling
      // factors and coding options, so later placement would undo the calls below.
      jpeg_set_defaults(&info);
      jpeg_set_quality(&info, quality, TRUE);
      if (!settings.grayscale) SetSubsampling(info, settings.subsampling);
      if (settings.progressive) jpeg_simple_progression(&info);
      info.optimize_coding = settings.optimizeCoding ? TRUE : FALSE;
    });
  } catch (...) {
    jpeg_destroy_compress(&info_);
    throw;
  }
}

JpegCompression::~JpegCompression() { jpeg_destroy_compress(&info_); }

void JpegCompression::Start() {
  jpeg_compress_struct& info = info_;
  Guard([&] { jpeg_start_compress(&info, TRUE); });
}

void JpegCompression::WriteMarker(int code, std::span<const uint8_t> payload) {
  jpeg_compress_struct& info = info_;
  Guard([&] { jpeg_write_marker(&info, code, payload.data(), static_cast<unsigned>(payload.size())); });
}

bool JpegCompression::WriteRow(const uint8_t* samples) {
  jpeg_compress_struct& info = info_;
  // The library's row type is not const, but compression only reads the samples.
  JSAMPROW rows[1] = {const_cast<JSAMPLE*>(samples)};
  JDIMENSION written = 0;
  Guard([&] { written = jpeg_write_scanlines(&info, rows, 1); });
  return written != 0;
}

void JpegCompression::Finish() {
  jpeg_compress_struct& info = info_;
  // The library fails here if fewer than image_height rows were written. For progressive files or
  // fitted tables, the remaining passes over the held coefficients run in this call.
  Guard([&] { jpeg_finish_compress(&info); });
}

}  // namespace talvik
