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
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <numbers>
#include <string>

#include "grey_pictures.h"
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

double Psnr(const std::filesystem::path& sourcePath, const std::filesystem::path& resultPath) {
  const GreyPicture source = ReadGreyPicture(sourcePath);
  const GreyPicture result = ReadGreyPicture(resultPath);
  RowLayout layout;
  layout.width = source.width;
  layout.height = source.height;
  layout.channels = 1;
  const std::vector<double> exact =
      testing::ReferenceResample(layout, source.samples.data(), result.width, result.height, ResampleFilter::Lanczos3);
  double squares = 0;
  for (size_t i = 0; i < exact.size(); ++i) {
    const double difference = result.samples[i] - std::fmin(std::fmax(exact[i], 0.0), kPeak);
    squares += difference * difference;
  }
  return 10.0 * std::log10(kPeak * kPeak / (squares / static_cast<double>(exact.size())));
}

int Usage() {
  std::fputs("usage: zone_plate make DIR\n       zone_plate psnr SOURCE RESULT\n", stderr);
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zone_plate: %s\n", e.what());
    return 1;
  }
  return talvik::Usage();
}
