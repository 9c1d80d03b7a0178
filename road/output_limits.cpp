#include "road/output_limits.h"

#include <string>

#include "imaging/exception.h"

namespace talvik {
namespace {

struct OutputLimit {
  FileType type;
  const char* name;
  uint64_t maxSide;
  // The most bytes of the file, for a format whose header records its size
  // (0 for none), with at most pixelBytes per pixel and headerBytes besides.
  uint64_t maxFileBytes;
  uint64_t pixelBytes;
  uint64_t headerBytes;
};

constexpr uint64_t kInt32Max = 0x7FFFFFFF;
constexpr uint64_t kUint32Max = 0xFFFFFFFF;
// The JPEG library writes no longer side.
constexpr uint64_t kJpegMaxSide = 65500;
// A BMP file's headers and the largest colour table.
constexpr uint64_t kBmpHeaderBytes = 14 + 124 + 256 * 4;
constexpr uint64_t kBmpPixelBytes = 4;

constexpr OutputLimit kOutputLimits[] = {
    {FileType::Bmp, "BMP", kInt32Max, kUint32Max, kBmpPixelBytes, kBmpHeaderBytes},
    {FileType::Jpeg, "JPEG", kJpegMaxSide, 0, 0, 0},
    {FileType::Png, "PNG", kInt32Max, 0, 0, 0},
};

bool FileFits(const OutputLimit& limit, uint64_t width, uint64_t height) {
  if (limit.maxFileBytes == 0) return true;
  const uint64_t pixelRoom = (limit.maxFileBytes - limit.headerBytes) / limit.pixelBytes;
  return width == 0 || height <= pixelRoom / width;
}

}  // namespace

void CheckOutputSize(FileType type, uint64_t width, uint64_t height) {
  for (const OutputLimit& limit : kOutputLimits) {
    if (limit.type != type) continue;
    if (width > limit.maxSide || height > limit.maxSide || !FileFits(limit, width, height))
      throw Exception("Too large for " + std::string(limit.name) + " (" + std::to_string(width) + " x " +
                      std::to_string(height) + ")");
  }
}

}  // namespace talvik
