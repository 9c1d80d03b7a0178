// The flat-art probe: what it reads ahead, what it decides, and that the
// rows it gives on are the source's, in order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "imaging/resample/flat_art_probe.h"
#include "test_images.h"

namespace talvik {
namespace {

using testing::MakeLayout;
using testing::NoiseImage;

// Gives the rows of a buffer and counts them.
class BufferSource : public RowSource {
public:
  BufferSource(const RowLayout& layout, std::vector<uint8_t> pixels) : layout_(layout), pixels_(std::move(pixels)) {}
  const RowLayout& Layout() const override { return layout_; }
  void ReadRow(uint8_t* row) override {
    ASSERT_LT(read_, layout_.height);
    std::memcpy(row, pixels_.data() + read_ * layout_.RowBytes(), layout_.RowBytes());
    ++read_;
  }
  uint32_t RowsRead() const { return read_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }

private:
  RowLayout layout_;
  std::vector<uint8_t> pixels_;
  uint32_t read_ = 0;
};

// Bands ten pixels wide, as text lines and panels are: nine pixels in ten
// repeat their left neighbour.
std::vector<uint8_t> Bands(const RowLayout& layout) {
  std::vector<uint8_t> pixels(layout.RowBytes() * layout.height);
  const size_t pixelBytes = size_t{layout.channels} * layout.sampleBytes;
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(((i % layout.RowBytes()) / pixelBytes / 10) * 40);
  return pixels;
}

// Bands above, noise from row `flatRows` on.
std::vector<uint8_t> BandsOverNoise(const RowLayout& layout, uint32_t flatRows) {
  std::vector<uint8_t> pixels = Bands(layout);
  const std::vector<uint8_t> noise = NoiseImage(layout, 7);
  const size_t from = layout.RowBytes() * flatRows;
  std::copy(noise.begin() + static_cast<std::ptrdiff_t>(from), noise.end(), pixels.begin() + static_cast<std::ptrdiff_t>(from));
  return pixels;
}

struct ProbeCase {
  std::string name;
  RowLayout layout;
  std::function<std::vector<uint8_t>(const RowLayout&)> pixels;
  uint64_t lookaheadBytes;
  bool flatArt;
  uint32_t rowsReadAhead;
};

void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class FlatArtProbeCases : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(FlatArtProbeCases, DecidesFromTheRowsAheadAndGivesEveryRowOnInOrder) {
  const ProbeCase& c = GetParam();
  BufferSource source(c.layout, c.pixels(c.layout));
  FlatArtProbe probe(source, c.lookaheadBytes);
  EXPECT_EQ(probe.IsFlatArt(), c.flatArt);
  EXPECT_EQ(source.RowsRead(), c.rowsReadAhead);
  std::vector<uint8_t> given(c.layout.RowBytes() * c.layout.height);
  for (uint32_t y = 0; y < c.layout.height; ++y) probe.ReadRow(given.data() + y * c.layout.RowBytes());
  EXPECT_EQ(given, source.Pixels());
}

const uint64_t kAll = kFlatArtLookaheadBytes;

INSTANTIATE_TEST_SUITE_P(
    Sources, FlatArtProbeCases,
    ::testing::Values(
        // Flat art is read to its end; a photograph shows itself in the
        // fewest rows the probe reads.
        ProbeCase{"Bands", MakeLayout(60, 40, 3, 1), Bands, kAll, true, 40},
        ProbeCase{"Bands16BitWithAlpha", MakeLayout(60, 40, 4, 2), Bands, kAll, true, 40},
        ProbeCase{"Noise", MakeLayout(60, 40, 3, 1), [](const RowLayout& l) { return NoiseImage(l, 3); }, kAll, false, 8},
        // A flat top: read on until the repeats fall under three in four.
        ProbeCase{"BandsOverNoise", MakeLayout(60, 100, 3, 1), [](const RowLayout& l) { return BandsOverNoise(l, 20); },
                  kAll, false, 25},
        // The look-ahead bounds what is read; the decision is made on it.
        ProbeCase{"BandsPastTheLookahead", MakeLayout(60, 100, 3, 1), Bands, 60 * 3 * 10, true, 10},
        ProbeCase{"OneColumn", MakeLayout(1, 40, 3, 1), Bands, kAll, false, 0}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace talvik
