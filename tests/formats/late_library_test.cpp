// A format over a library that is costly to load or start (HEIF and AVIF
// over libheif; JPEG XL, TIFF, WebP and GIF over libjxl, libtiff, libwebp,
// giflib and libimagequant) is known by its name, extensions and first
// bytes without the library; the library is loaded only when a question
// needs it (libheif), or a file is read or written (the others). A program
// of its own, as every other lookup of the registry may load them.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "codecs/format_registry.h"
#include "imaging/memory_stream.h"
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

// A format whose libraries are opened only to read or write a file: its
// lookups leave them unloaded, its encoder loads them all.
struct FileLibraries {
  const char* extension;
  std::vector<const char*> libraries;
};

// The formats of late libraries this build has, each with all it opens;
// one process codes them in turn, so a format whose library links another's
// comes after it (libtiff links libwebp).
std::vector<FileLibraries> LateFormats() {
  std::vector<FileLibraries> formats = {
#if defined(TALVIK_WEBP_LIBRARY)
      {"webp", {TALVIK_WEBP_LIBRARY, TALVIK_WEBPDEMUX_LIBRARY, TALVIK_WEBPMUX_LIBRARY}},
#endif
#if defined(TALVIK_GIF_LIBRARY)
      {"gif",
       {TALVIK_GIF_LIBRARY,
#if defined(TALVIK_IMAGEQUANT_LIBRARY)
        TALVIK_IMAGEQUANT_LIBRARY,  // the palettes of the GIF writer
#endif
       }},
#endif
#if defined(TALVIK_JXL_LIBRARY)
      {"jxl", {TALVIK_JXL_LIBRARY}},
#endif
#if defined(TALVIK_TIFF_LIBRARY)
      {"tif", {TALVIK_TIFF_LIBRARY}},
#endif
  };
  return formats;
}

// Whether an earlier test of this process has loaded one of the libraries
// (ctest runs each test in a process of its own).
bool AnyLoaded(const std::vector<FileLibraries>& formats) {
  for (const FileLibraries& format : formats)
    for (const char* library : format.libraries)
      if (Loaded(library)) return true;
  return false;
}

// The format's description, found with none of its libraries loaded.
const FormatDescription* LookedUpUnloaded(const FileLibraries& format) {
  for (const char* library : format.libraries)
    if (Loaded(library)) {
      ADD_FAILURE() << library << " was loaded before the format was looked up";
      return nullptr;
    }
  const FormatDescription* description = FormatForExtension(format.extension);
  EXPECT_NE(description, nullptr);
  if (description == nullptr) return nullptr;
  EXPECT_TRUE(description->CanRead());
  EXPECT_NE(WritableFormatNames().find(description->name), std::string::npos);
  for (const char* library : format.libraries) EXPECT_FALSE(Loaded(library)) << library;
  return description;
}

// What a coder makes of a small picture of the format: a file, or none
// where the format has no such coder.
using Coder = std::function<std::optional<MemoryStream>(const FormatDescription&)>;

// Each format looked up with its libraries unloaded, then coded by `code`,
// which loads them all; `readBack` checks the file.
void ExpectLoadedOnlyBy(const Coder& code, const std::function<void(const FormatDescription&, MemoryStream&)>& readBack) {
  const std::vector<FileLibraries> formats = LateFormats();
  if (AnyLoaded(formats)) GTEST_SKIP() << "a late library was loaded before the test";
  for (const FileLibraries& format : formats) {
    SCOPED_TRACE(format.extension);
    const FormatDescription* description = LookedUpUnloaded(format);
    if (description == nullptr) continue;
    std::optional<MemoryStream> file = code(*description);
    if (!file) continue;
    for (const char* library : format.libraries) EXPECT_TRUE(Loaded(library)) << library;
    file->SetPosition(0);
    readBack(*description, *file);
  }
}

TEST(LateLibrary, FileFormatsLoadTheirLibrariesOnlyToCodeAFile) {
  ExpectLoadedOnlyBy(
      [](const FormatDescription& description) {
        const RowLayout layout{.width = 3, .height = 2, .channels = kRgbChannels, .sampleBytes = 1};
        const std::vector<uint8_t> bytes =
            testing::EncodeRows(description, EncodeSettings{}, layout, testing::PictureRows(layout));
        std::optional<MemoryStream> file(std::in_place);
        file->Assign(bytes.data(), bytes.size());
        return file;
      },
      [](const FormatDescription& description, MemoryStream& file) {
        std::vector<uint8_t> head(static_cast<size_t>(file.Size()));
        file.ReadBuffer(head.data(), head.size());
        EXPECT_EQ(FormatForHead(head), &description);
      });
}

// The animation writers and readers (a process of their own, so the still
// encoders above have loaded nothing yet) open the same libraries, and only
// when an animation is written.
TEST(LateLibrary, AnimationsLoadTheirLibrariesOnlyToCodeOne) {
  ExpectLoadedOnlyBy(
      [](const FormatDescription& description) {
        std::optional<MemoryStream> file;
        if (description.createFrameEncoder == nullptr) return file;
        constexpr uint32_t kSide = 4;
        std::vector<uint8_t> frame(size_t{kSide} * kSide * kRgbaChannels, 0xFF);
        file.emplace();
        const std::unique_ptr<FrameEncoder> encoder = description.createFrameEncoder(EncodeSettings{});
        encoder->Start(kSide, kSide, 0, *file);
        encoder->AddFrame(frame.data(), 100);
        frame[0] = 0;
        encoder->AddFrame(frame.data(), 100);
        encoder->Finish();
        return file;
      },
      [](const FormatDescription& description, MemoryStream& file) {
        EXPECT_EQ(description.openFrames(file)->FrameCount(), 2u);
      });
}

}  // namespace
}  // namespace talvik
