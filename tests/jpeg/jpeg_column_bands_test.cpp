// A JPEG file decoded in bands of columns on threads of their own gives
// the rows, the warnings and the failures of one decoder: for the kinds of
// files a thumbnail meets, also cut short, damaged, shrunk while decoding,
// and in two bands or three.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "codecs/jpeg/jpeg_row_decoder.h"
#include "imaging/memory_stream.h"
#include "tests/support/jpeg_fixtures.h"

namespace talvik::testing {
namespace {

struct Decoded {
  std::vector<uint8_t> rows;
  std::vector<std::string> warnings;
  std::optional<std::string> failure;
};

Decoded Decode(const Bytes& file, unsigned helpers, unsigned denominator) {
  MemoryStream stream;
  stream.Assign(file.data(), file.size());
  Decoded decoded;
  try {
    JpegRowDecoder decoder(stream);
    decoder.SetScaleDenominator(denominator);
    decoder.UseThreads(helpers);
    std::vector<uint8_t> row(decoder.Layout().RowBytes());
    for (uint32_t y = 0; y < decoder.Layout().height; ++y) {
      decoder.ReadRow(row.data());
      decoded.rows.insert(decoded.rows.end(), row.begin(), row.end());
    }
    decoded.warnings = decoder.Info().warnings;
  } catch (const std::exception& e) {
    decoded.failure = e.what();
  }
  return decoded;
}

void ExpectSameInBands(const Bytes& file, unsigned denominator = 1) {
  const Decoded one = Decode(file, 0, denominator);
  for (const unsigned helpers : {2u, 3u}) {
    SCOPED_TRACE(helpers);
    const Decoded banded = Decode(file, helpers, denominator);
    EXPECT_EQ(banded.failure, one.failure);
    EXPECT_EQ(banded.warnings, one.warnings);
    EXPECT_EQ(banded.rows, one.rows);
  }
}

Bytes Cut(Bytes file, size_t percent) {
  file.resize(file.size() * percent / 100);
  return file;
}

TEST(JpegColumnBands, GiveTheRowsOfOneDecoder) {
  CompressOptions grey;
  grey.inputSpace = JCS_GRAYSCALE;
  CompressOptions rgbStored;
  rgbStored.fileSpace = JCS_RGB;
  CompressOptions restarts;
  restarts.restartRows = 1;
  const struct {
    const char* name;
    Bytes file;
    unsigned denominator;
  } cases[] = {
      {"colour 4:2:0", CompressWithLibjpeg(SyntheticSamples(2101, 37, 3)), 1},
      {"grey", CompressWithLibjpeg(SyntheticSamples(2300, 19, 1), grey), 1},
      {"stored as RGB", CompressWithLibjpeg(SyntheticSamples(2048, 16, 3), rgbStored), 1},
      {"restart markers", CompressWithLibjpeg(SyntheticSamples(2200, 40, 3), restarts), 1},
      {"shrunk to half", CompressWithLibjpeg(SyntheticSamples(4201, 22, 3)), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSameInBands(c.file, c.denominator);
    ExpectSameInBands(Cut(c.file, 60), c.denominator);
  }
}

TEST(JpegColumnBands, DamagedDataWarnsAndFailsAlike) {
  const Bytes file = CompressWithLibjpeg(SyntheticSamples(2111, 48, 3));
  for (const size_t at : {file.size() / 3, file.size() / 2, file.size() - 40}) {
    SCOPED_TRACE(at);
    Bytes damaged = file;
    for (size_t i = at; i < at + 6; ++i) damaged[i] = static_cast<uint8_t>(damaged[i] ^ 0x5a);
    ExpectSameInBands(damaged);
  }
  // A marker of no kind in the data, and a file cut short just after the
  // frame header: the rows are all filled in.
  Bytes stray = file;
  stray[file.size() / 2] = 0xff;
  stray[file.size() / 2 + 1] = 0xc8;
  ExpectSameInBands(stray);
  ExpectSameInBands(Cut(file, 3));
}

}  // namespace
}  // namespace talvik::testing
