#include "road/smart_crop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace talvik {

namespace {

constexpr uint32_t kLumaLevels = 64;
constexpr uint32_t kLevelShift = 2;  // 256 levels into 64
constexpr uint32_t kFull = 255;
constexpr uint32_t kSkinScore = 64;  // a quarter of full scale

// A pixel's 8-bit samples: the high byte of 16-bit ones.
struct Pixel8 {
  uint32_t red = 0, green = 0, blue = 0, alpha = kFull;
};

Pixel8 PixelAt(const RowLayout& layout, const uint8_t* pixels, uint64_t x, uint64_t y) {
  const uint8_t* at = pixels + y * layout.RowBytes() + x * layout.channels * layout.sampleBytes;
  uint32_t samples[4] = {0, 0, 0, kFull};
  for (uint32_t c = 0; c < layout.channels; ++c) {
    if (layout.sampleBytes == 1) {
      samples[c] = at[c];
    } else {
      uint16_t wide = 0;
      std::memcpy(&wide, at + size_t{c} * 2, 2);
      samples[c] = wide >> 8;
    }
  }
  if (layout.channels < kRgbChannels) return {samples[0], samples[0], samples[0], layout.channels == 2 ? samples[1] : kFull};
  return {samples[0], samples[1], samples[2], layout.channels == 4 ? samples[3] : kFull};
}

uint32_t Luma(const Pixel8& p) { return (299 * p.red + 587 * p.green + 114 * p.blue + 500) / 1000; }

// A widely used rule for skin tones in sRGB daylight pictures.
bool IsSkin(const Pixel8& p) {
  const uint32_t low = std::min(p.green, p.blue);
  const uint32_t high = std::max({p.red, p.green, p.blue});
  return p.red > 95 && p.green > 40 && p.blue > 20 && high - std::min(p.red, low) > 15 && p.red > p.green &&
         p.red > p.blue && p.red - p.green > 15;
}

uint32_t Difference(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// Each pixel's attention score, by lines across the long side: line i holds
// the scores of column i (or row i when vertical).
std::vector<uint64_t> AttentionOfLines(const RowLayout& layout, const uint8_t* pixels, bool vertical) {
  std::vector<uint64_t> lines(vertical ? layout.height : layout.width, 0);
  for (uint64_t y = 0; y < layout.height; ++y) {
    for (uint64_t x = 0; x < layout.width; ++x) {
      const Pixel8 p = PixelAt(layout, pixels, x, y);
      const uint32_t luma = Luma(p);
      uint32_t edge = 0;
      if (x + 1 < layout.width) edge += Difference(luma, Luma(PixelAt(layout, pixels, x + 1, y)));
      if (y + 1 < layout.height) edge += Difference(luma, Luma(PixelAt(layout, pixels, x, y + 1)));
      const uint32_t saturation = std::max({p.red, p.green, p.blue}) - std::min({p.red, p.green, p.blue});
      const uint64_t score = edge + saturation / 2 + (IsSkin(p) ? kSkinScore : 0);
      lines[vertical ? y : x] += score * p.alpha;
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
    const double tolerance = 1e-9 * std::max(1.0, std::fabs(scores[best]));
    if (scores[i] > scores[best] + tolerance ||
        (std::fabs(scores[i] - scores[best]) <= tolerance &&
         std::fabs(static_cast<double>(i) - middle) < std::fabs(static_cast<double>(best) - middle)))
      best = i;
  }
  return best;
}

std::vector<double> AttentionScores(const RowLayout& layout, const uint8_t* pixels, uint64_t length, bool vertical) {
  const std::vector<uint64_t> lines = AttentionOfLines(layout, pixels, vertical);
  std::vector<double> scores(lines.size() - length + 1);
  uint64_t sum = 0;
  for (uint64_t i = 0; i < length; ++i) sum += lines[i];
  scores[0] = static_cast<double>(sum);
  for (uint64_t i = 1; i < scores.size(); ++i) {
    sum = sum + lines[i + length - 1] - lines[i - 1];
    scores[i] = static_cast<double>(sum);
  }
  return scores;
}

double Entropy(const std::vector<uint64_t>& histogram, uint64_t total) {
  if (total == 0) return 0;
  double entropy = 0;
  for (uint64_t count : histogram) {
    if (count == 0) continue;
    const double p = static_cast<double>(count) / static_cast<double>(total);
    entropy -= p * std::log2(p);
  }
  return entropy;
}

std::vector<double> EntropyScores(const RowLayout& layout, const uint8_t* pixels, uint64_t length, bool vertical) {
  // Each line's histogram is added as the window takes it and taken out as
  // it leaves; the counts are weighted by alpha.
  const uint64_t lineCount = vertical ? layout.height : layout.width;
  const uint64_t across = vertical ? layout.width : layout.height;
  std::vector<uint64_t> histogram(kLumaLevels, 0);
  uint64_t total = 0;
  const auto addLine = [&](uint64_t line, bool add) {
    for (uint64_t j = 0; j < across; ++j) {
      const Pixel8 p = vertical ? PixelAt(layout, pixels, j, line) : PixelAt(layout, pixels, line, j);
      uint64_t& count = histogram[Luma(p) >> kLevelShift];
      count = add ? count + p.alpha : count - p.alpha;
      total = add ? total + p.alpha : total - p.alpha;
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
  if (length >= lineCount || length == 0) return 0;
  const std::vector<double> scores = gravity == Gravity::Attention
                                         ? AttentionScores(layout, pixels, length, vertical)
                                         : EntropyScores(layout, pixels, length, vertical);
  return BestOffset(scores);
}

SmartCropRows::SmartCropRows(const RowLayout& picture, uint32_t width, uint32_t height, Gravity gravity,
                             RowSink& next)
    : picture_(picture), width_(width), height_(height), gravity_(gravity), next_(next) {
  held_.reserve(picture.RowBytes() * picture.height);
}

void SmartCropRows::WriteRow(const uint8_t* row) { held_.insert(held_.end(), row, row + picture_.RowBytes()); }

void SmartCropRows::Finish() {
  const bool vertical = picture_.height > height_;
  const uint64_t offset =
      SmartCropOffset(picture_, held_.data(), vertical ? height_ : width_, vertical, gravity_);
  const uint64_t x = vertical ? 0 : offset;
  const uint64_t y = vertical ? offset : 0;
  const size_t pixelBytes = size_t{picture_.channels} * picture_.sampleBytes;
  for (uint64_t row = 0; row < height_; ++row)
    next_.WriteRow(held_.data() + (y + row) * picture_.RowBytes() + x * pixelBytes);
}

}  // namespace talvik
