// Makes an archive of small pictures for the cluster recipes' test
// (scripts/test-cluster): COUNT pictures in 49 folders two levels deep below
// FOLDER, BMP, PNG and JPEG, each of its own size and colours, named as
// cameras name them, so that each name recurs in many folders (cover.png,
// IMG_7.jpg), and BROKEN files that are pictures by their first bytes only. Writes the pictures'
// paths relative to FOLDER to standard output, one a line, in the order made.
//
//   make_archive_tree FOLDER COUNT BROKEN
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/image_files.h"

namespace {

namespace fs = std::filesystem;
using talvik::testing::FileType;

constexpr int kFoldersPerLevel = 7;
constexpr int kFolders = kFoldersPerLevel * kFoldersPerLevel;

int Number(const char* text) {
  int value = -1;
  const std::string_view view(text);
  const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), value);
  return error == std::errc() && end == view.data() + view.size() ? value : -1;
}

// "2019/03/" from the picture's number: two levels of folders.
std::string FolderOf(int i) {
  return std::to_string(2010 + i % kFoldersPerLevel) + "/" + std::to_string(i / kFoldersPerLevel % kFoldersPerLevel) +
         "/";
}

// The picture's number within its folder names it.
std::string NameOf(int i, FileType type) {
  const char* extension = type == FileType::Bmp ? ".bmp" : type == FileType::Png ? ".png" : ".jpg";
  const int inFolder = i / kFolders;
  return (inFolder == 0 ? std::string("cover") : "IMG_" + std::to_string(inFolder)) + extension;
}

}  // namespace

int main(int argc, char* argv[]) {
  const int count = argc == 4 ? Number(argv[2]) : -1;
  const int broken = argc == 4 ? Number(argv[3]) : -1;
  if (count < 0 || broken < 0) {
    std::cerr << "usage: make_archive_tree FOLDER COUNT BROKEN\n";
    return 2;
  }
  const fs::path top = argv[1];
  const std::vector<FileType> types = talvik::testing::BuiltFileTypes();
  for (int i = 0; i < count + broken; ++i) {
    const FileType type = types[static_cast<size_t>(i) % types.size()];
    const std::string relative = FolderOf(i) + (i < count ? NameOf(i, type) : "broken_" + std::to_string(i) + ".png");
    fs::create_directories((top / relative).parent_path());
    if (i < count) {
      const int width = 80 + i % 121;
      const int height = 60 + i % 91;
      talvik::testing::WriteImageFile(top / relative, type, width, height, talvik::PixelFormat::pf24bit,
                                      [i](int x, int y) {
                                        const auto level = [&](int a) { return static_cast<uint16_t>((a & 0xFF) * 257); };
                                        return talvik::Rgba16{level(x * 3 + i), level(y * 5 + i / 7), level(x ^ y ^ i),
                                                              0xFFFF};
                                      });
    } else {
      std::ofstream(top / relative, std::ios::binary) << "\x89PNG\r\n\x1a\n" << "not the rest of a picture";
    }
    std::cout << relative << '\n';
  }
  return 0;
}
