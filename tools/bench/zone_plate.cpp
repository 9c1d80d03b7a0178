// The quality measure of the benchmark page: a zone plate, and the PSNR of a
// resized picture against an exact double-precision Lanczos-3 resize.
//
//   zone_plate make DIR
//     writes DIR/zoneplate.png (8-bit grey) and DIR/zoneplate_q95.jpg (grey
//     JPEG, quality 95) of the 2400 x 1600 zone plate
//     round(127.5 + 127.5 cos(pi r^2 / 4800)), r measured from the image's
//     centre to each pixel's centre.
//   zone_plate psnr SOURCE RESULT
//     decodes SOURCE whole, resizes it to RESULT's size with the reference
//     Lanczos-3 (unrounded, held to 0..255), and prints the PSNR of RESULT's
//     grey against it, in dB (for example "51.37").
//   zone_plate sweep SOURCE.jpg [RATIO...]
//     for each ratio (1.1 to 16 by default), the source made that many times
//     smaller (each side rounded) with Lanczos-3 from the library's decode at
//     1/1, 1/2, 1/4 and 1/8 (each scale whose sides still hold the result),
//     one line each: the ratio, the result's size, the denominator, how many
//     times the result's sides the decode's sides are, the PSNR of every
//     channel against the exact resize of the full decode, and the decode's
//     and resize's milliseconds (the least of five).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <numbers>
#include <string>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "grey_pictures.h"
#include "imaging/file_stream.h"
#include "imaging/resample/buffer_rows.h"
#include "imaging/resample/row_resampler.h"
#include "tests/support/reference_resample.h"

namespace talvik {
namespace {

constexpr uint32_t kPlateWidth = 2400;
constexpr uint32_t kPlateHeight = 1600;
constexpr double kPlateScale = 4800.0;  // r^2 at which the phase reaches pi
constexpr int kJpegQuality = 95;
constexpr double kPeak = 255.0;

GreyPicture ZonePlate() {
  GreyPicture plate{kPlateWidth, kPlateHeight, {}};
  plate.samples.reserve(size_t{kPlateWidth} * kPlateHeight);
  for (uint32_t y = 0; y < kPlateHeight; ++y)
    for (uint32_t x = 0; x < kPlateWidth; ++x) {
      const double dx = x + 0.5 - kPlateWidth / 2.0;
      const double dy = y + 0.5 - kPlateHeight / 2.0;
      const double level = 127.5 + 127.5 * std::cos(std::numbers::pi * (dx * dx + dy * dy) / kPlateScale);
      plate.samples.push_back(static_cast<uint8_t>(std::lround(level)));
    }
  return plate;
}

void Make(const std::filesystem::path& folder) {
  const GreyPicture plate = ZonePlate();
  std::filesystem::create_directories(folder);
  WriteGreyPng(folder / "zoneplate.png", plate);
  WriteGreyJpeg(folder / "zoneplate_q95.jpg", plate, kJpegQuality);
}

double PsnrOf(const std::vector<uint8_t>& result, const std::vector<double>& exact) {
  double squares = 0;
  for (size_t i = 0; i < exact.size(); ++i) {
    const double difference = result[i] - std::fmin(std::fmax(exact[i], 0.0), kPeak);
    squares += difference * difference;
  }
  if (squares == 0) return 99.0;
  return 10.0 * std::log10(kPeak * kPeak / (squares / static_cast<double>(exact.size())));
}

double Psnr(const std::filesystem::path& sourcePath, const std::filesystem::path& resultPath) {
  const GreyPicture source = ReadGreyPicture(sourcePath);
  const GreyPicture result = ReadGreyPicture(resultPath);
  RowLayout layout;
  layout.width = source.width;
  layout.height = source.height;
  layout.channels = 1;
  const std::vector<double> exact =
      testing::ReferenceResample(layout, source.samples.data(), result.width, result.height, ResampleFilter::Lanczos3);
  return PsnrOf(result.samples, exact);
}

struct Decoded {
  RowLayout layout;
  std::vector<uint8_t> pixels;
};

Decoded DecodeAt(const std::filesystem::path& path, unsigned denominator) {
  FileStream stream(path, FileMode::OpenRead);
  JpegRowDecoder decoder(stream);
  decoder.SetScaleDenominator(denominator);
  Decoded decoded{decoder.Layout(), {}};
  decoded.pixels.resize(decoded.layout.RowBytes() * decoded.layout.height);
  for (uint32_t y = 0; y < decoded.layout.height; ++y)
    decoder.ReadRow(decoded.pixels.data() + decoded.layout.RowBytes() * y);
  return decoded;
}

template <typename Work>
double LeastMilliseconds(Work&& work) {
  constexpr int kTries = 5;
  double least = 1e30;
  for (int i = 0; i < kTries; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    least = std::min(least, spent.count());
  }
  return least;
}

void Sweep(const std::filesystem::path& path, std::vector<double> ratios) {
  if (ratios.empty()) ratios = {1.1, 1.25, 1.5, 1.75, 2, 2.5, 3, 3.5, 4, 5, 6, 7, 8, 10, 12, 14, 16};
  const Decoded full = DecodeAt(path, 1);
  std::printf("ratio width height denominator margin psnr decode_ms resize_ms\n");
  for (const double ratio : ratios) {
    const auto width = static_cast<uint32_t>(std::lround(full.layout.width / ratio));
    const auto height = static_cast<uint32_t>(std::lround(full.layout.height / ratio));
    const std::vector<double> exact =
        testing::ReferenceResample(full.layout, full.pixels.data(), width, height, ResampleFilter::Lanczos3);
    for (const unsigned denominator : JpegRowDecoder::kScaleDenominators) {
      const JpegScaledSize scaled = JpegRowDecoder::ScaledSize(full.layout.width, full.layout.height, denominator);
      if (scaled.width < width || scaled.height < height) continue;
      const Decoded decoded = DecodeAt(path, denominator);
      const double decodeMs = LeastMilliseconds([&] { DecodeAt(path, denominator); });
      RowResampler resampler(decoded.layout, width, height, ResampleFilter::Lanczos3);
      std::vector<uint8_t> result(resampler.TargetLayout().RowBytes() * height);
      const double resizeMs = LeastMilliseconds([&] { resampler.Run(decoded.pixels.data(), result.data()); });
      const double margin = std::min(static_cast<double>(scaled.width) / width, static_cast<double>(scaled.height) / height);
      std::printf("%.2f %u %u %u %.3f %.2f %.2f %.2f\n", ratio, width, height, denominator, margin,
                  PsnrOf(result, exact), decodeMs, resizeMs);
    }
  }
}

int Usage() {
  std::fputs("usage: zone_plate make DIR\n       zone_plate psnr SOURCE RESULT\n       zone_plate sweep SOURCE.jpg [RATIO...]\n",
             stderr);
  return 2;
}

}  // namespace
}  // namespace talvik

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  try {
    if (command == "make" && argc == 3) {
      talvik::Make(argv[2]);
      return 0;
    }
    if (command == "psnr" && argc == 4) {
      std::printf("%.2f\n", talvik::Psnr(argv[2], argv[3]));
      return 0;
    }
    if (command == "sweep" && argc >= 3) {
      std::vector<double> ratios;
      for (int i = 3; i < argc; ++i) ratios.push_back(std::strtod(argv[i], nullptr));
      talvik::Sweep(argv[2], ratios);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zone_plate: %s\n", e.what());
    return 1;
  }
  return talvik::Usage();
}
