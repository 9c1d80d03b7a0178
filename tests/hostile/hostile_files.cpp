#include "tests/hostile/hostile_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/core/file_types.h"
#include "platform/picture.h"
#include "tests/support/temp_folder.h"

namespace talvik::testing {

namespace {

namespace fs = std::filesystem;

int TypeOfExtension(const std::string& extension) {
  if (extension == ".bmp") return kFileTypeBmp;
  if (extension == ".png") return kFileTypePng;
  return kFileTypeJpeg;
}

}  // namespace

std::vector<SeedFile> FuzzSeedFiles() {
  std::vector<SeedFile> seeds;
  for (const char* format : {"bmp", "png", "jpeg"})
    for (const auto& entry : fs::directory_iterator(fs::path(TALVIK_FUZZ_SEEDS_DIR) / format)) {
      const std::string bytes = ReadFileBytes(entry.path());
      seeds.push_back({entry.path().filename().string(), TypeOfExtension(entry.path().extension().string()),
                       Bytes(bytes.begin(), bytes.end())});
    }
  std::sort(seeds.begin(), seeds.end(), [](const SeedFile& a, const SeedFile& b) { return a.name < b.name; });
  return seeds;
}

SeedFile SeedNamed(const std::string& name) {
  for (SeedFile& seed : FuzzSeedFiles())
    if (seed.name == name) return seed;
  ADD_FAILURE() << "no seed file " << name;
  return {};
}

LoadOutcome LoadAs(int type, const Bytes& bytes) {
  auto graphic = CreateGraphicForType(type);
  return LoadBytes(*graphic, bytes.data(), bytes.size());
}

}  // namespace talvik::testing
