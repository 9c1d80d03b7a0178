/*
 * Gives the WebP tests two views of one file: the project's own source, opened from bytes in
 * memory, and the pixels that the dwebp program decodes. The second path runs dwebp through the
 * shell, which writes a PAM file beside the input, and then parses that file into RGBA.
 */
#include "tests/webp/webp_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "codecs/format_registry.h"

namespace talvik::testing {

namespace {

constexpr const char* kDwebp = "/usr/bin/dwebp";

// Reads the header fields and samples of a PAM file as dwebp writes it.
DecodedPicture ReadPam(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  DecodedPicture picture;
  std::string line;
  // Reading the ENDHDR line also consumes its newline, so the stream then stands at the first
  // sample byte.
  while (std::getline(file, line) && line != "ENDHDR") {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    if (name == "WIDTH") fields >> picture.width;
    if (name == "HEIGHT") fields >> picture.height;
  }
  picture.rgba.resize(size_t{picture.width} * picture.height * 4);
  file.read(reinterpret_cast<char*>(picture.rgba.data()), static_cast<std::streamsize>(picture.rgba.size()));
  // A short read sets the fail state, and so does a file that could not be opened, so both end
  // here.
  if (!file) throw std::runtime_error("short PAM file " + path.string());
  return picture;
}

}  // namespace

OpenedWebp::OpenedWebp(const WebpBytes& file) {
  // The stream must hold the file before the source is opened on it.
  stream.Assign(file.data(), file.size());
  source = FormatNamed("WebP")->openSource(stream);
}

ColourDescription IccProfile(std::vector<uint8_t> bytes) {
  ColourDescription profile;
  profile.kind = ColourDescription::Kind::Icc;
  profile.icc = std::move(bytes);
  return profile;
}

bool HaveDwebp() { return std::filesystem::exists(kDwebp); }

DecodedPicture DecodeWithDwebp(const std::filesystem::path& file, uint32_t width, uint32_t height) {
  const std::filesystem::path pam = file.string() + ".pam";
  std::string command = std::string(kDwebp) + " -quiet -pam '" + file.string() + "' -o '" + pam.string() + "'";
  // A width of 0 asks for the stored size, and the height is then ignored.
  if (width != 0) command += " -scale " + std::to_string(width) + " " + std::to_string(height);
  if (std::system(command.c_str()) != 0) throw std::runtime_error("dwebp failed: " + command);
  return ReadPam(pam);
}

}  // namespace talvik::testing
