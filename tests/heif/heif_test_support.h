// Opening test files through the registry, as every caller opens them, and
// the tests over files the library's own encoders make.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "codecs/format_registry.h"
#include "codecs/heif/heif_library.h"
#include "imaging/memory_stream.h"
#include "tests/heif/heif_fixtures.h"

namespace talvik::testing {

// The stream must outlive the source.
inline std::unique_ptr<ImageSource> OpenByContent(MemoryStream& stream, const HeifBytes& file) {
  stream.Assign(file.data(), file.size());
  const FormatDescription* format = FormatForHead(file);
  if (format == nullptr) throw std::runtime_error("no format recognises the file");
  return format->openSource(stream);
}

// Why the test files cannot be made here: "" when the library of this
// build has the HEVC and AV1 encoders they are made with (the Windows
// build's decodes HEVC only).
inline std::string MissingHeifEncoder() {
  if (!StartHeifLibrary()) return "libheif could not start";
  for (const heif_compression_format format : {heif_compression_HEVC, heif_compression_AV1})
    if (heif_have_encoder_for_format(format) == 0)
      return std::string("this build's libheif has no ") + (format == heif_compression_HEVC ? "HEVC" : "AV1") +
             " encoder to make the test files with";
  return "";
}

// Tests over files the library's encoders make: they skip, saying why,
// where it has none.
class HeifEncodedFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = MissingHeifEncoder(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

}  // namespace talvik::testing
