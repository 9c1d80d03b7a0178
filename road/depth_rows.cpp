#include "road/depth_rows.h"

namespace talvik {

namespace {

constexpr uint32_t kByteMax = 255;
constexpr uint8_t kOpaque = 255;
constexpr uint8_t kTransparent = 0;

bool HasAlpha(uint32_t channels) { return channels == kGreyAlphaChannels || channels == kRgbaChannels; }

uint8_t OverBlack(uint8_t channel, uint8_t alpha) { return static_cast<uint8_t>(channel * uint32_t{alpha} / kByteMax); }

uint8_t Over(uint8_t channel, uint8_t alpha, uint8_t background) {
  return static_cast<uint8_t>((channel * uint32_t{alpha} + background * (kByteMax - alpha) + kByteMax / 2) / kByteMax);
}

}  // namespace

DepthPlan PlanDepth(uint32_t sourceChannels, DepthChoice depth, bool formatKeepsAlpha,
                    const std::optional<Colour8>& flattenOnto) {
  const bool alpha = HasAlpha(sourceChannels);
  DepthPlan plan;
  switch (depth) {
    case DepthChoice::Depth24: plan.channels = kRgbChannels; break;
    case DepthChoice::Depth32: plan.channels = kRgbaChannels; break;
    case DepthChoice::Auto:
      plan.channels = alpha ? kRgbaChannels : sourceChannels == kGreyChannels ? kGreyChannels : kRgbChannels;
      break;
  }
  if (plan.channels == kRgbaChannels && !formatKeepsAlpha) plan.channels = kRgbChannels;
  plan.overBlack = alpha && plan.channels != kRgbaChannels;
  plan.opaqueAlpha = plan.channels == kRgbaChannels && !alpha;
  if (plan.overBlack) plan.flattenOnto = flattenOnto;
  return plan;
}

DepthRows::DepthRows(const RowLayout& source, const DepthPlan& plan, RowSink& next)
    : source_(source), plan_(plan), next_(next), out_(size_t{source.width} * plan.channels) {}

void DepthRows::WriteRow(const uint8_t* row) {
  if (plan_.overBlack && !plan_.flattenOnto && transparentSoFar_) {
    if (AllTransparent(row)) {
      held_.insert(held_.end(), row, row + source_.RowBytes());
      return;
    }
    transparentSoFar_ = false;
    PassHeldRows(true);
  }
  Convert(row, plan_.overBlack);
}

void DepthRows::Finish() { PassHeldRows(false); }

bool DepthRows::AllTransparent(const uint8_t* row) const {
  const uint32_t channels = source_.channels;
  for (uint32_t x = 0; x < source_.width; ++x)
    if (row[size_t{x} * channels + channels - 1] != kTransparent) return false;
  return true;
}

void DepthRows::PassHeldRows(bool overBlack) {
  for (size_t start = 0; start < held_.size(); start += source_.RowBytes()) Convert(held_.data() + start, overBlack);
  held_.clear();
}

void DepthRows::Convert(const uint8_t* row, bool overBlack) {
  const uint32_t channels = source_.channels;
  const bool grey = channels < kRgbChannels;
  const bool alpha = HasAlpha(channels);
  uint8_t* out = out_.data();
  for (uint32_t x = 0; x < source_.width; ++x, row += channels) {
    const uint8_t a = alpha ? row[channels - 1] : kOpaque;
    uint8_t red = row[0];
    uint8_t green = grey ? red : row[1];
    uint8_t blue = grey ? red : row[2];
    if (plan_.flattenOnto) {
      red = Over(red, a, plan_.flattenOnto->red);
      green = Over(green, a, plan_.flattenOnto->green);
      blue = Over(blue, a, plan_.flattenOnto->blue);
    } else if (overBlack) {
      red = OverBlack(red, a);
      green = OverBlack(green, a);
      blue = OverBlack(blue, a);
    }
    *out++ = red;
    if (plan_.channels == kGreyChannels) continue;
    *out++ = green;
    *out++ = blue;
    if (plan_.channels == kRgbaChannels) *out++ = a;
  }
  next_.WriteRow(out_.data());
}

}  // namespace talvik
