/*
 * Gives a test a folder of its own on disk and reads files back as bytes to compare. The
 * constructor makes the folder under a name built from the running test, and the destructor clears
 * it away. Names pass between UTF-8 strings and paths as u8string, so they do not depend on the
 * platform's narrow encoding.
 */
#include "tests/support/temp_folder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>

#include <gtest/gtest.h>

namespace talvik::testing {

namespace fs = std::filesystem;

namespace {

// The random number keeps processes running the same test apart, the counter keeps folders within
// one process apart.
std::string UniqueName() {
  static std::atomic<unsigned> counter{0};
  std::random_device device;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = "talvik-";
  if (info != nullptr) name += std::string(info->test_suite_name()) + "-" + info->name() + "-";
  // Parameterised tests have "/" in their names, which would nest folders and leave the outer one
  // behind on removal.
  for (char& c : name)
    if (c == '/') c = '_';
  return name + std::to_string(device()) + "-" + std::to_string(counter++);
}

}  // namespace

TempFolder::TempFolder() : path_(fs::temp_directory_path() / UniqueName()) { fs::create_directories(path_); }

TempFolder::~TempFolder() {
  // The error_code overloads report failures here instead of throwing out of the destructor.
  std::error_code ignored;
  // A test may have taken the owner's rights from the folder, and its entries cannot be removed
  // without them.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

std::string TempFolder::Text() const {
  const std::u8string text = path_.u8string();
  return std::string(text.begin(), text.end());
}

fs::path TempFolder::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path path = path_ / fs::path(std::u8string(relative.begin(), relative.end()));
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> TreeContents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) {
      const std::u8string name = entry.path().lexically_relative(folder).generic_u8string();
      contents[std::string(name.begin(), name.end())] = ReadFileBytes(entry.path());
    }
  return contents;
}

}  // namespace talvik::testing
