// Small helpers shared by the PNG tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "codecs/png/png_reader.h"
#include "imaging/memory_image.h"
#include "imaging/memory_stream.h"
#include "imaging/raster_image.h"
#include "libpng_oracle.h"
#include "tests/support/png_file_builder.h"
#include "tests/support/stream_of.h"

namespace talvik::testing {

inline std::unique_ptr<MemoryImage> ReadPng(const Bytes& file) {
  MemoryStream stream = StreamOf(file);
  auto image = std::make_unique<MemoryImage>();
  PngReader reader;
  reader.ReadImage(&stream, *image);
  return image;
}

// The message of the exception that reading raises; empty when it succeeds.
inline std::string ReadError(const Bytes& file) {
  try {
    ReadPng(file);
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

inline std::string SharedDir() {
#ifdef TALVIK_SHARED_DIR
  return TALVIK_SHARED_DIR;
#else
  return {};
#endif
}

// The PngSuite files, or an empty list when the shared folder is absent.
std::vector<std::string> PngSuiteFiles();

inline ::testing::AssertionResult SameColor(const Rgba16& actual, const Rgba16& expected) {
  if (ColorsEqual(actual, expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << std::hex << "got (" << actual.red << ", " << actual.green << ", "
                                       << actual.blue << ", " << actual.alpha << ") expected (" << expected.red << ", "
                                       << expected.green << ", " << expected.blue << ", " << expected.alpha << ")";
}

// Every pixel of image equals libpng's decoding; reports the first difference.
::testing::AssertionResult SamePixels(AbstractImage& image, const LibpngImage& reference);

// Reads the file into a raster store in the layout the file chooses.
void ReadIntoFileLayout(const Bytes& file, RasterImage& raster);

// Every pixel of the raster equals libpng's decoding in the bits its layout
// keeps of each channel (alpha only where it has alpha); reports the first
// difference.
::testing::AssertionResult SameStoredPixels(RasterImage& raster, const LibpngImage& reference);

// Reads the file into raster as ReadIntoFileLayout does: its bytes must equal
// those of the same read with the fast paths switched off, and its pixels
// libpng's decoding as SameStoredPixels compares them.
::testing::AssertionResult RasterMatchesPerPixelPath(const Bytes& file, RasterImage& raster,
                                                     const LibpngImage& reference);

// A damaged or unsupported file and the message the reader raises for it.
struct FailureCase {
  const char* name;
  Bytes file;
  std::string message;
};

// Test parameters print as their name in test listings.
inline void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// The whole-file reader's failure table (in png_reader_test.cpp).
std::vector<FailureCase> PngReaderFailureCases();

}  // namespace talvik::testing
