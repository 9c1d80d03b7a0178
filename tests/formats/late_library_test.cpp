// A format over a library that is costly to start (HEIF and AVIF over
// libheif) is known by its name, extensions and first bytes without the
// library; the library is loaded only when a question needs it. A program
// of its own, as every other lookup of the registry may load it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/format_registry.h"

namespace talvik {
namespace {

bool HeifLibraryLoaded() {
  void* library = dlopen(TALVIK_HEIF_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

TEST(LateLibrary, LoadsOnlyWhenAQuestionNeedsIt) {
  if (HeifLibraryLoaded()) GTEST_SKIP() << "libheif was loaded before the test";
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  const std::vector<uint8_t> text(64, 'x');
  EXPECT_EQ(FormatForHead(png)->name, "PNG");
  EXPECT_EQ(FormatForHead(text), nullptr);
  EXPECT_EQ(FormatForExtension("png")->name, "PNG");
  EXPECT_EQ(FormatForExtension("txt"), nullptr);
  EXPECT_EQ(FormatNamed("JPEG")->name, "JPEG");
  EXPECT_GT(LongestHead(), png.size());
  EXPECT_FALSE(HeifLibraryLoaded());

  // A file named as HEIF needs the library's answer; so do the lists.
  const FormatDescription* heif = FormatForExtension("HEIC");
  EXPECT_TRUE(HeifLibraryLoaded());
  const std::string readable = ReadableFormatNames();
  EXPECT_EQ(heif != nullptr, readable.find("HEIF") != std::string::npos) << readable;
  if (heif != nullptr) {
    EXPECT_TRUE(heif->CanRead());
  }
}

}  // namespace
}  // namespace talvik
