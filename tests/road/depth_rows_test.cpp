// The depth step gives the encoder what the window's draw would have put
// into a picture of the chosen depth.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/resample/buffer_rows.h"
#include "road/depth_rows.h"

namespace talvik {
namespace {

TEST(DepthRows, PlansTheChannelsOfEveryDepth) {
  const struct {
    uint32_t source;
    DepthChoice depth;
    bool keepsAlpha;
    struct {
      uint32_t channels;
      bool overBlack;
      bool opaqueAlpha;
    } plan;
  } cases[] = {
      {1, DepthChoice::Auto, true, {1, false, false}},   {3, DepthChoice::Auto, true, {3, false, false}},
      {2, DepthChoice::Auto, true, {4, false, false}},   {4, DepthChoice::Auto, false, {3, true, false}},
      {1, DepthChoice::Depth24, true, {3, false, false}}, {4, DepthChoice::Depth24, true, {3, true, false}},
      {3, DepthChoice::Depth32, true, {4, false, true}},  {1, DepthChoice::Depth32, false, {3, false, false}},
      {2, DepthChoice::Depth32, true, {4, false, false}},
  };
  for (const auto& c : cases) {
    const DepthPlan plan = PlanDepth(c.source, c.depth, c.keepsAlpha);
    EXPECT_EQ(plan.channels, c.plan.channels) << c.source << " channels, depth " << static_cast<int>(c.depth);
    EXPECT_EQ(plan.overBlack, c.plan.overBlack) << c.source << " channels, depth " << static_cast<int>(c.depth);
    EXPECT_EQ(plan.opaqueAlpha, c.plan.opaqueAlpha) << c.source << " channels, depth " << static_cast<int>(c.depth);
  }
}

// Rows through the step, collected.
std::vector<uint8_t> Through(const RowLayout& source, const DepthPlan& plan, const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> out;
  BufferRowSink sink(size_t{source.width} * plan.channels * plan.sampleBytes, out);
  DepthRows step(source, plan, sink);
  for (uint32_t y = 0; y < source.height; ++y) step.WriteRow(rows.data() + y * source.RowBytes());
  step.Finish();
  return out;
}

TEST(DepthRows, GreySpreadsAndAlphaIsAddedOpaque) {
  const RowLayout grey{2, 1, 1, 1};
  EXPECT_EQ(Through(grey, PlanDepth(1, DepthChoice::Depth24, true), {10, 200}),
            (std::vector<uint8_t>{10, 10, 10, 200, 200, 200}));
  EXPECT_EQ(Through(grey, PlanDepth(1, DepthChoice::Depth32, true), {10, 200}),
            (std::vector<uint8_t>{10, 10, 10, 255, 200, 200, 200, 255}));
  const RowLayout greyAlpha{1, 1, 2, 1};
  EXPECT_EQ(Through(greyAlpha, PlanDepth(2, DepthChoice::Auto, true), {90, 40}), (std::vector<uint8_t>{90, 90, 90, 40}));
}

// Left out, alpha darkens the colours (c * a / 255), as over black; but a
// picture that is transparent everywhere keeps its colours, held back
// until the rows end; rows held while a later one turns out not to be
// transparent go black with it.
TEST(DepthRows, LeftOutAlphaShowsOverBlackUnlessEverythingIsTransparent) {
  const RowLayout rgba{2, 2, 4, 1};
  const DepthPlan plan = PlanDepth(4, DepthChoice::Depth24, true);
  EXPECT_EQ(Through(rgba, plan, {200, 100, 50, 255, 200, 100, 50, 128, 200, 100, 50, 0, 7, 7, 7, 1}),
            (std::vector<uint8_t>{200, 100, 50, 100, 50, 25, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Through(rgba, plan, {200, 100, 50, 0, 9, 8, 7, 0, 6, 5, 4, 0, 3, 2, 1, 0}),
            (std::vector<uint8_t>{200, 100, 50, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(Through(rgba, plan, {200, 100, 50, 0, 9, 8, 7, 0, 6, 5, 4, 0, 3, 2, 1, 255}),
            (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 1}));
  // Kept, alpha stays as it is.
  EXPECT_EQ(Through(RowLayout{1, 1, 4, 1}, PlanDepth(4, DepthChoice::Depth32, true), {200, 100, 50, 128}),
            (std::vector<uint8_t>{200, 100, 50, 128}));
}

}  // namespace
}  // namespace talvik

namespace talvik {
namespace {

TEST(DepthRows, SixteenBitsWhereTheFormatKeepsThem) {
  FormatDescription deep;
  deep.keepsDeepSamples = true;
  const FormatDescription narrow;
  EXPECT_EQ(ResultSampleBytes(2, DepthChoice::Auto, deep), 2u);
  EXPECT_EQ(ResultSampleBytes(1, DepthChoice::Auto, deep), 1u);
  EXPECT_EQ(ResultSampleBytes(1, DepthChoice::Depth16, deep), 2u);
  EXPECT_EQ(ResultSampleBytes(2, DepthChoice::Depth24, deep), 1u);
  EXPECT_EQ(ResultSampleBytes(2, DepthChoice::Depth32, deep), 1u);
  EXPECT_EQ(ResultSampleBytes(2, DepthChoice::Auto, narrow), 1u);
  const DepthPlan plan = PlanDepth(2, DepthChoice::Depth16, true, 2);
  EXPECT_EQ(plan.channels, 4u) << "the channels as Auto gives them";
  EXPECT_EQ(plan.sampleBytes, 2u);
}

// 16-bit rows over black at their own scale (c * a / 65535), and 8-bit rows
// widened by 257 with an opaque alpha of 65535 added.
TEST(DepthRows, SixteenBitRowsGoOverBlackAtTheirOwnScale) {
  const auto wide = [](std::vector<uint16_t> samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
  };
  const RowLayout greyAlpha{2, 1, 2, 2};
  DepthPlan plan = PlanDepth(2, DepthChoice::Depth16, false, 2);
  EXPECT_EQ(Through(greyAlpha, plan, wide({40000, 32768, 1000, 0})), wide({20000, 20000, 20000, 0, 0, 0}));
  const RowLayout rgb{1, 1, 3, 1};
  plan = PlanDepth(3, DepthChoice::Depth32, true, 2);
  EXPECT_EQ(Through(rgb, plan, {1, 128, 255}), wide({257, 32896, 65535, 65535}));
}

}  // namespace
}  // namespace talvik
