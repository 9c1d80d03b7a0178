/*
 * Plans and carries out the change of result rows into the channels and sample size an encoder
 * takes. PlanDepth settles the plan; DepthRows then converts rows one by one and pushes them to
 * the next sink. When alpha is dropped without a flatten colour, leading transparent rows are
 * held: the first row with some alpha releases them over black, while Finish releases them with
 * their colours untouched. Without Finish, a wholly transparent picture would pass on no rows.
 */
#include "road/depth_rows.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace talvik {

namespace {

constexpr uint32_t kWidenedByteFactor = 257;  // 0xFF becomes 0xFFFF

bool HasAlpha(uint32_t channels) { return channels == kGreyAlphaChannels || channels == kRgbaChannels; }

template <typename Sample>
constexpr uint32_t kMaxOf = std::numeric_limits<Sample>::max();

template <typename In, typename Out>
Out Widened(In sample) {
  if constexpr (sizeof(Out) > sizeof(In)) return static_cast<Out>(sample * kWidenedByteFactor);
  return static_cast<Out>(sample);
}

template <typename Sample>
Sample OverBlack(Sample channel, Sample alpha) {
  // Truncates: 200 at alpha 128 gives 25600 / 255 = 100. The product of two 16-bit samples still
  // fits 32 bits.
  return static_cast<Sample>(channel * uint32_t{alpha} / kMaxOf<Sample>);
}

// The channel laid over a background level (of 8 bits) by its alpha.
template <typename Sample>
Sample Over(Sample channel, Sample alpha, uint8_t background) {
  const uint64_t most = kMaxOf<Sample>;
  const uint64_t level = sizeof(Sample) > 1 ? uint64_t{background} * kWidenedByteFactor : background;
  // Rounds to nearest, unlike OverBlack: 200 at alpha 128 over 255 gives (25600 + 32385 + 127) /
  // 255 = 227.
  return static_cast<Sample>((uint64_t{channel} * alpha + level * (most - alpha) + most / 2) / most);
}

template <typename Sample>
Sample SampleAt(const uint8_t* row, size_t index) {
  Sample sample;
  std::memcpy(&sample, row + index * sizeof(Sample), sizeof sample);
  return sample;
}

}  // namespace

DepthPlan PlanDepth(uint32_t sourceChannels, DepthChoice depth, bool formatKeepsAlpha, uint32_t sampleBytes,
                    const std::optional<Colour8>& flattenOnto) {
  const bool alpha = HasAlpha(sourceChannels);
  DepthPlan plan;
  switch (depth) {
    case DepthChoice::Depth24: plan.channels = kRgbChannels; break;
    case DepthChoice::Depth32: plan.channels = kRgbaChannels; break;
    case DepthChoice::Auto:
    case DepthChoice::Depth16:
      // No plan has two channels, so grey with alpha becomes RGBA here, and RGB below if the
      // format keeps no alpha.
      plan.channels = alpha ? kRgbaChannels : sourceChannels == kGreyChannels ? kGreyChannels : kRgbChannels;
      break;
  }
  if (plan.channels == kRgbaChannels && !formatKeepsAlpha) plan.channels = kRgbChannels;
  // Both flags depend on the final channel count, so they must be set after the format's limit is
  // applied.
  plan.overBlack = alpha && plan.channels != kRgbaChannels;
  plan.opaqueAlpha = plan.channels == kRgbaChannels && !alpha;
  plan.sampleBytes = sampleBytes;
  // Set only when alpha is dropped, because ConvertSamples flattens whenever a colour is present.
  if (plan.overBlack) plan.flattenOnto = flattenOnto;
  return plan;
}

uint32_t ResultSampleBytes(uint32_t sourceSampleBytes, DepthChoice depth, const FormatDescription& format) {
  if (!format.keepsDeepSamples) return 1;
  if (depth == DepthChoice::Depth16) return 2;
  // An explicit 24 or 32 bits gives 1 even for a 16-bit source, whose rows must then be narrowed
  // before DepthRows, which refuses them.
  return depth == DepthChoice::Auto && sourceSampleBytes == 2 ? 2 : 1;
}

DepthRows::DepthRows(const RowLayout& source, const DepthPlan& plan, RowSink& next)
    : source_(source), plan_(plan), next_(next), out_(size_t{source.width} * plan.channels * plan.sampleBytes) {
  if (source.sampleBytes > plan.sampleBytes) throw std::logic_error("the depth step does not narrow samples");
}

void DepthRows::WriteRow(const uint8_t* row) {
  // With a flatten colour each row can be converted by itself, so nothing is held. Otherwise
  // memory grows with the run of transparent rows.
  if (plan_.overBlack && !plan_.flattenOnto && transparentSoFar_) {
    if (AllTransparent(row)) {
      held_.insert(held_.end(), row, row + source_.RowBytes());
      return;
    }
    transparentSoFar_ = false;
    // Held rows go out before the current one to keep the order; with alpha 0 their colours turn
    // black.
    PassHeldRows(true);
  }
  Convert(row, plan_.overBlack);
}

// Rows still held here mean that no pixel had any alpha; otherwise this does nothing.
void DepthRows::Finish() { PassHeldRows(false); }

bool DepthRows::AllTransparent(const uint8_t* row) const {
  const uint32_t channels = source_.channels;
  for (uint32_t x = 0; x < source_.width; ++x) {
    // Alpha is the last channel, so pixel 2 of RGBA has it at 2 * 4 + 3 = 11, counted in samples,
    // not bytes.
    const size_t alpha = size_t{x} * channels + channels - 1;
    const uint32_t value = source_.sampleBytes == 2 ? SampleAt<uint16_t>(row, alpha) : row[alpha];
    if (value != 0) return false;
  }
  return true;
}

void DepthRows::PassHeldRows(bool overBlack) {
  for (size_t start = 0; start < held_.size(); start += source_.RowBytes()) Convert(held_.data() + start, overBlack);
  held_.clear();
}

void DepthRows::Convert(const uint8_t* row, bool overBlack) {
  // Rows already of the depth and channels asked (grey, RGB or RGBA kept
  // as they are) go on as they came.
  if (!overBlack && !plan_.opaqueAlpha && plan_.channels == source_.channels &&
      plan_.sampleBytes == source_.sampleBytes) {
    next_.WriteRow(row);
    return;
  }
  // 16-bit samples are worked on in arrays of their own, as the rows'
  // bytes need not be aligned for them.
  if (source_.sampleBytes == 2) {
    wideIn_.resize(size_t{source_.width} * source_.channels);
    std::memcpy(wideIn_.data(), row, source_.RowBytes());
  }
  if (plan_.sampleBytes == 2) {
    wideOut_.resize(out_.size() / sizeof(uint16_t));
    if (source_.sampleBytes == 2)
      ConvertSamples(wideIn_.data(), wideOut_.data(), overBlack);
    else
      ConvertSamples(row, wideOut_.data(), overBlack);
    std::memcpy(out_.data(), wideOut_.data(), out_.size());
  } else {
    // Only 8-bit rows get here, as the constructor refuses sources with wider samples than the
    // plan's.
    ConvertSamples(row, out_.data(), overBlack);
  }
  next_.WriteRow(out_.data());
}

template <typename In, typename Out>
void DepthRows::ConvertSamples(const In* row, Out* out, bool overBlack) const {
  const uint32_t channels = source_.channels;
  const bool grey = channels < kRgbChannels;
  const bool alpha = HasAlpha(channels);
  for (uint32_t x = 0; x < source_.width; ++x, row += channels) {
    // A source without alpha counts as opaque, which also supplies the value for an added alpha
    // channel.
    const In a = alpha ? row[channels - 1] : static_cast<In>(kMaxOf<In>);
    In red = row[0];
    In green = grey ? red : row[1];
    In blue = grey ? red : row[2];
    if (plan_.flattenOnto) {
      red = Over(red, a, plan_.flattenOnto->red);
      green = Over(green, a, plan_.flattenOnto->green);
      blue = Over(blue, a, plan_.flattenOnto->blue);
    } else if (overBlack) {
      red = OverBlack(red, a);
      green = OverBlack(green, a);
      blue = OverBlack(blue, a);
    }
    *out++ = Widened<In, Out>(red);
    // PlanDepth chooses one channel only for plain grey sources, so no colour is lost by stopping
    // here.
    if (plan_.channels == kGreyChannels) continue;
    *out++ = Widened<In, Out>(green);
    *out++ = Widened<In, Out>(blue);
    if (plan_.channels == kRgbaChannels) *out++ = Widened<In, Out>(a);
  }
}

}  // namespace talvik
