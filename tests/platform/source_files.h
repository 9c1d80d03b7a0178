// Source images of every kind the program reads, written by the codecs'
// own writers (and libjpeg directly for CMYK).
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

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

// Test parameters print as their name.
inline void PrintTo(const SourceKind& kind, std::ostream* out) { *out << kind.name; }

}  // namespace talvik::testing
