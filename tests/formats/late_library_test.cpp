// A format over a library that is costly to load or start (HEIF and AVIF
// over libheif; JPEG XL, TIFF, WebP and GIF over libjxl, libtiff, libwebp,
// giflib and libimagequant) is known by its name, extensions and first
// bytes without the library; the library is loaded only when a question
// needs it (libheif), or a file is read or written (the others). A program
// of its own, as every other lookup of the registry may load them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "codecs/format_registry.h"
#include "tests/support/encoded_rows.h"

namespace talvik {
namespace {

bool Loaded(const char* name) {
  void* library = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
  if (library == nullptr) return false;
  dlclose(library);
  return true;
}

bool HeifLibraryLoaded() { return Loaded(TALVIK_HEIF_LIBRARY); }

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

// A format whose library is opened only to read or write a file: its
// lookups leave the library unloaded, its encoder loads it.
struct FileLibrary {
  const char* extension;
  const char* library;
};

void ExpectLoadedOnlyToCode(const FileLibrary& format) {
  SCOPED_TRACE(format.extension);
  if (Loaded(format.library)) GTEST_SKIP() << format.library << " was loaded before the test";
  const FormatDescription* description = FormatForExtension(format.extension);
  ASSERT_NE(description, nullptr);
  EXPECT_TRUE(description->CanRead());
  EXPECT_NE(WritableFormatNames().find(description->name), std::string::npos);
  EXPECT_FALSE(Loaded(format.library));

  const RowLayout layout{.width = 3, .height = 2, .channels = kRgbChannels, .sampleBytes = 1};
  const std::vector<uint8_t> file =
      testing::EncodeRows(*description, EncodeSettings{}, layout, testing::PictureRows(layout));
  EXPECT_TRUE(Loaded(format.library));
  EXPECT_EQ(FormatForHead(file), description);
}

TEST(LateLibrary, FileFormatsLoadTheirLibrariesOnlyToCodeAFile) {
  const std::vector<FileLibrary> formats = {
#if defined(TALVIK_JXL_LIBRARY)
      {"jxl", TALVIK_JXL_LIBRARY},
#endif
#if defined(TALVIK_TIFF_LIBRARY)
      {"tif", TALVIK_TIFF_LIBRARY},
#endif
#if defined(TALVIK_WEBP_LIBRARY)
      {"webp", TALVIK_WEBP_LIBRARY},
#endif
#if defined(TALVIK_GIF_LIBRARY)
      {"gif", TALVIK_GIF_LIBRARY},
#endif
#if defined(TALVIK_IMAGEQUANT_LIBRARY)
      {"gif", TALVIK_IMAGEQUANT_LIBRARY},  // the palettes of the GIF writer
#endif
  };
  for (const FileLibrary& format : formats) ExpectLoadedOnlyToCode(format);
}

}  // namespace
}  // namespace talvik
