/*
 * Turns a held picture into 8-bit planes of luma, alpha and, for attention, colour, scores each
 * window offset from them, and picks one offset. SmartCropOffset drives this: PlanesOf makes one
 * pass over the pixels, AttentionScores or EntropyScores slides the window by adding the line it
 * gains and removing the one it leaves, and BestOffset compares the results. SmartCropRows puts it
 * behind a row sink: WriteRow stores rows, and Finish, which needs all of them, finds the offset
 * and passes the cut rows on.
 */
#include "road/smart_crop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talvik {

namespace {

// Tied to kLevelShift: the highest luma, 255 >> 2 = 63, must stay a valid index into the
// histogram.
constexpr uint32_t kLumaLevels = 64;
constexpr uint32_t kLevelShift = 2;  // 256 levels into 64
constexpr uint32_t kFull = 255;
constexpr uint32_t kSkinScore = 64;  // a quarter of full scale

// A pixel's 8-bit samples: the high byte of 16-bit ones.
struct Pixel8 {
  uint32_t red = 0, green = 0, blue = 0, alpha = kFull;
};

// The weights add up to 1000 and the 500 rounds to nearest, so the result stays within 0 to 255
// and a grey pixel keeps its value.
uint32_t Luma(const Pixel8& p) { return (299 * p.red + 587 * p.green + 114 * p.blue + 500) / 1000; }

// A widely used rule for skin tones in sRGB daylight pictures.
bool IsSkin(const Pixel8& p) {
  const uint32_t low = std::min(p.green, p.blue);
  const uint32_t high = std::max({p.red, p.green, p.blue});
  // Red is tested against green before the subtraction, as the unsigned difference would wrap. For
  // (200, 150, 120) the spread is 80 and red leads green by 50, so it counts as skin.
  return p.red > 95 && p.green > 40 && p.blue > 20 && high - std::min(p.red, low) > 15 && p.red > p.green &&
         p.red > p.blue && p.red - p.green > 15;
}

uint32_t Difference(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// What the scores read of each pixel, found in one pass: its luma and
// alpha, and for attention the part of its score its colour gives.
struct Planes {
  // One entry per pixel at y * width + x, without padding; colour stays empty for entropy.
  std::vector<uint8_t> luma;
  std::vector<uint8_t> alpha;
  std::vector<uint16_t> colour;
};

template <typename Sample>
Planes PlanesOf(const RowLayout& layout, const uint8_t* pixels, bool withColour) {
  // Keeps the high byte of a 16-bit sample, so both depths score on one scale.
  constexpr uint32_t kShift = sizeof(Sample) > 1 ? 8 : 0;
  const size_t count = size_t{layout.width} * layout.height;
  Planes planes;
  planes.luma.resize(count);
  planes.alpha.resize(count);
  if (withColour) planes.colour.resize(count);
  const uint32_t channels = layout.channels;
  const bool grey = channels < kRgbChannels;
  const bool alpha = layout.HasAlpha();
  std::vector<Sample> row(size_t{layout.width} * channels);
  for (uint32_t y = 0; y < layout.height; ++y) {
    // Copied into a buffer of the sample's own type, since the byte pointer need not be aligned
    // for 16-bit reads.
    std::memcpy(row.data(), pixels + size_t{y} * layout.RowBytes(), layout.RowBytes());
    for (uint32_t x = 0; x < layout.width; ++x) {
      const Sample* at = row.data() + size_t{x} * channels;
      Pixel8 p;
      p.red = at[0] >> kShift;
      p.green = grey ? p.red : at[1] >> kShift;
      p.blue = grey ? p.red : at[2] >> kShift;
      p.alpha = alpha ? at[channels - 1] >> kShift : kFull;
      const size_t i = size_t{y} * layout.width + x;
      planes.luma[i] = static_cast<uint8_t>(Luma(p));
      planes.alpha[i] = static_cast<uint8_t>(p.alpha);
      // Grey pixels have no saturation and cannot pass the skin rule, so their colour part stays
      // at the zero resize gave it.
      if (!withColour || grey) continue;
      const uint32_t saturation = std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue});
      // The skin-toned (200, 150, 120) gives 80 / 2 + 64 = 104.
      planes.colour[i] = static_cast<uint16_t>(saturation / 2 + (IsSkin(p) ? kSkinScore : 0));
    }
  }
  return planes;
}

Planes PlanesOf(const RowLayout& layout, const uint8_t* pixels, bool withColour) {
  return layout.sampleBytes == 2 ? PlanesOf<uint16_t>(layout, pixels, withColour)
                                 : PlanesOf<uint8_t>(layout, pixels, withColour);
}

// Each pixel's attention score, by lines across the long side: line i holds
// the scores of column i (or row i when vertical).
std::vector<uint64_t> AttentionOfLines(const RowLayout& layout, const Planes& planes, bool vertical) {
  std::vector<uint64_t> lines(vertical ? layout.height : layout.width, 0);
  const uint32_t width = layout.width;
  for (uint32_t y = 0; y < layout.height; ++y) {
    const size_t start = size_t{y} * width;
    const uint8_t* luma = planes.luma.data() + start;
    const uint8_t* below = y + 1 < layout.height ? luma + width : nullptr;
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t score = planes.colour[start + x];
      // An edge belongs to its left or upper pixel, so a window's last line also counts its edge
      // with the line just outside. The picture's last column and row have no such neighbour.
      if (x + 1 < width) score += Difference(luma[x], luma[x + 1]);
      if (below != nullptr) score += Difference(luma[x], below[x]);
      // With colour 104, differences 30 and 10 and alpha 128, the pixel adds 144 * 128 = 18432.
      lines[vertical ? y : x] += uint64_t{score} * planes.alpha[start + x];
    }
  }
  return lines;
}

// The offset of the best-scoring window: the greatest score, and of those
// alike the one nearest the middle.
uint64_t BestOffset(const std::vector<double>& scores) {
  const double middle = (static_cast<double>(scores.size()) - 1) / 2;
  uint64_t best = 0;
  for (uint64_t i = 1; i < scores.size(); ++i) {
    // Absorbs rounding in the logarithms, so that windows of equal detail count as ties. With four
    // equal scores the middle is 1.5: offset 1 replaces 0, and 2, just as near, does not replace
    // 1.
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scores[best]));
    if (scores[i] > scores[best] + tolerance ||
        (std::fabs(scores[i] - scores[best]) <= tolerance &&
         std::fabs(static_cast<double>(i) - middle) < std::fabs(static_cast<double>(best) - middle)))
      best = i;
  }
  return best;
}

std::vector<double> AttentionScores(const RowLayout& layout, const Planes& planes, uint64_t length, bool vertical) {
  const std::vector<uint64_t> lines = AttentionOfLines(layout, planes, vertical);
  // One score per offset: 10 lines and a window of 4 give 7. The length must be 1 to the number of
  // lines, which SmartCropOffset ensures.
  std::vector<double> scores(lines.size() - length + 1);
  uint64_t sum = 0;
  for (uint64_t i = 0; i < length; ++i) sum += lines[i];
  scores[0] = static_cast<double>(sum);
  for (uint64_t i = 1; i < scores.size(); ++i) {
    // The sum stays an exact integer while sliding, so no rounding error builds up from step to
    // step.
    sum = sum + lines[i + length - 1] - lines[i - 1];
    scores[i] = static_cast<double>(sum);
  }
  return scores;
}

double Entropy(const std::vector<uint64_t>& histogram, uint64_t total) {
  // A fully transparent window has no weight to divide by and scores as flat.
  if (total == 0) return 0;
  double entropy = 0;
  for (uint64_t count : histogram) {
    // An empty level would give 0 times minus infinity, which is not a number.
    if (count == 0) continue;
    const double p = static_cast<double>(count) / static_cast<double>(total);
    entropy -= p * std::log2(p);
  }
  return entropy;
}

std::vector<double> EntropyScores(const RowLayout& layout, const Planes& planes, uint64_t length, bool vertical) {
  // Each line's histogram is added as the window takes it and taken out as
  // it leaves; the counts are weighted by alpha.
  const uint64_t lineCount = vertical ? layout.height : layout.width;
  const uint64_t across = vertical ? layout.width : layout.height;
  std::vector<uint64_t> histogram(kLumaLevels, 0);
  uint64_t total = 0;
  const auto addLine = [&](uint64_t line, bool add) {
    for (uint64_t j = 0; j < across; ++j) {
      // A row's pixels are adjacent, a column's are a width apart: at width 10, column 3 in row 2
      // is 23.
      const size_t i = vertical ? line * layout.width + j : j * layout.width + line;
      const uint64_t alpha = planes.alpha[i];
      uint64_t& count = histogram[planes.luma[i] >> kLevelShift];
      // A line is taken out with the same alphas it was added with, so the unsigned counts cannot
      // fall below zero.
      count = add ? count + alpha : count - alpha;
      total = add ? total + alpha : total - alpha;
    }
  };
  for (uint64_t i = 0; i < length; ++i) addLine(i, true);
  std::vector<double> scores(lineCount - length + 1);
  scores[0] = Entropy(histogram, total);
  for (uint64_t i = 1; i < scores.size(); ++i) {
    addLine(i + length - 1, true);
    addLine(i - 1, false);
    scores[i] = Entropy(histogram, total);
  }
  return scores;
}

}  // namespace

uint64_t SmartCropOffset(const RowLayout& layout, const uint8_t* pixels, uint64_t length, bool vertical,
                         Gravity gravity) {
  const uint64_t lineCount = vertical ? layout.height : layout.width;
  // A window that fills the side has only one place; returning here also keeps the score count
  // from wrapping.
  if (length >= lineCount || length == 0) return 0;
  const bool attention = gravity == Gravity::Attention;
  const Planes planes = PlanesOf(layout, pixels, attention);
  const std::vector<double> scores =
      attention ? AttentionScores(layout, planes, length, vertical) : EntropyScores(layout, planes, length, vertical);
  return BestOffset(scores);
}

SmartCropRows::SmartCropRows(const RowLayout& picture, uint32_t width, uint32_t height, Gravity gravity,
                             RowSink& next)
    : picture_(picture), width_(width), height_(height), gravity_(gravity), next_(next) {
  held_.reserve(picture.RowBytes() * picture.height);
}

void SmartCropRows::WriteRow(const uint8_t* row) { held_.insert(held_.end(), row, row + picture_.RowBytes()); }

void SmartCropRows::Finish() {
  // The side that is longer than the window is the one searched: 300 x 200 cut to 200 x 200 slides
  // over columns, offsets 0 to 100. With both sides equal the offset is 0 and the picture passes
  // whole.
  const bool vertical = picture_.height > height_;
  const uint64_t offset =
      SmartCropOffset(picture_, held_.data(), vertical ? height_ : width_, vertical, gravity_);
  const uint64_t x = vertical ? 0 : offset;
  const uint64_t y = vertical ? offset : 0;
  const size_t pixelBytes = size_t{picture_.channels} * picture_.sampleBytes;
  // Each pointer starts x pixels into a stored row; the width is not passed, so the next sink must
  // know it from its own layout.
  for (uint64_t row = 0; row < height_; ++row)
    next_.WriteRow(held_.data() + (y + row) * picture_.RowBytes() + x * pixelBytes);
}

}  // namespace talvik
