// 8-bit grey pictures for the quality tool, read and written through the
// program's own pictures and codecs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace talvik {

struct GreyPicture {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> samples;  // rows top to bottom
};

// Loads any picture the program reads. A picture whose pixels all have equal
// red, green and blue gives its red; any other gives its luma
// (0.299 R + 0.587 G + 0.114 B). Wider samples keep their high byte.
GreyPicture ReadGreyPicture(const std::filesystem::path& path);

// An 8-bit grey PNG; an existing file of that name is replaced.
void WriteGreyPng(const std::filesystem::path& path, const GreyPicture& picture);

// A sequential grey JPEG at the quality; an existing file is replaced.
void WriteGreyJpeg(const std::filesystem::path& path, const GreyPicture& picture, int quality);

}  // namespace talvik
