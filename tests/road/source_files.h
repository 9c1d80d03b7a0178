// Source images of every kind the program reads, written by the codecs'
// own writers (and libjpeg directly for CMYK).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/image_handler.h"
#include "imaging/memory_image.h"
#include "imaging/rgba16.h"

namespace talvik::testing {

struct SourceKind {
  std::string name;       // also the file's stem
  std::string extension;  // bmp, png or jpg
  bool lossy = false;     // JPEG sources: colours compare approximately
  std::function<void(const std::filesystem::path&)> write;
};

constexpr int kSourceWidth = 24;
constexpr int kSourceHeight = 16;

// Colours with smooth ramps, quantised to at most `levels` values per channel.
Rgba16 RampColor(int x, int y, int levels);

// Every kind this build reads (JPEG ones only with the JPEG codec).
std::vector<SourceKind> AllSourceKinds();

using ColorAt = std::function<Rgba16(int x, int y)>;

// A kSourceWidth x kSourceHeight image of the colours, and its file as the
// writer makes it.
std::unique_ptr<MemoryImage> SourceImage(const ColorAt& color);
void SaveSource(ImageWriter& writer, AbstractImage& image, const std::filesystem::path& path);

// Adds the JPEG kinds where the build has the JPEG codec (they are written
// by its writer and by libjpeg directly); nothing otherwise.
void AddJpegKinds(std::vector<SourceKind>& kinds);

// Test parameters print as their name.
inline void PrintTo(const SourceKind& kind, std::ostream* out) { *out << kind.name; }

}  // namespace talvik::testing
