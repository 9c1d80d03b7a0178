/*
 * Makes small test pictures as packed 8-bit rows and passes them either through a format's encoder
 * or into a raster. The layout ties the three together: the rows must have been made for the same
 * size and channels as the layout given with them, since their length is not checked.
 */
#include "tests/support/encoded_rows.h"

#include "imaging/memory_stream.h"

namespace talvik::testing {

namespace {

// 257 is 0x101, which repeats the byte in both halves: 0x80 becomes 0x8080, and 255 becomes 65535,
// full intensity.
constexpr uint16_t kByteWidening = 257;

}  // namespace

std::vector<uint8_t> PictureRows(const RowLayout& layout) {
  std::vector<uint8_t> rows;
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x) {
      // At width 4 the first ramp gives 0, 63, 127, 191 and stops short of 255. The third wraps to
      // 0 where x + y reaches 64.
      const uint8_t samples[4] = {static_cast<uint8_t>(x * 255 / layout.width),
                                  static_cast<uint8_t>(y * 255 / layout.height),
                                  static_cast<uint8_t>((x + y) * 4), static_cast<uint8_t>(255 - x * 255 / layout.width)};
      if (layout.channels == 1) rows.push_back(samples[0]);
      if (layout.channels >= 3) rows.insert(rows.end(), samples, samples + 3);
      if (layout.HasAlpha()) rows.push_back(samples[3]);
    }
  return rows;
}

std::vector<uint8_t> EncodeRows(const FormatDescription& format, const EncodeSettings& settings,
                                const RowLayout& layout, const std::vector<uint8_t>& rows, bool opaqueAlpha) {
  const std::unique_ptr<RowEncoder> encoder = format.createEncoder(settings);
  MemoryStream out;
  encoder->Start(EncoderInput{layout, opaqueAlpha}, out);
  for (uint32_t y = 0; y < layout.height; ++y) encoder->WriteRow(rows.data() + y * layout.RowBytes());
  encoder->Finish();
  return out.Bytes();
}

void FillRaster(RasterImage& raster, const RawImageDescription& description, const RowLayout& layout,
                const std::vector<uint8_t>& rows) {
  raster.SetDescription(WithSize(description, layout.width, layout.height));
  const uint8_t* pixel = rows.data();
  for (uint32_t y = 0; y < layout.height; ++y)
    for (uint32_t x = 0; x < layout.width; ++x, pixel += layout.channels) {
      const bool grey = layout.channels == 1;
      const auto wide = [&](size_t i) { return static_cast<uint16_t>(pixel[i] * kByteWidening); };
      // A grey pixel has one sample, which serves all three colours; reading further would take
      // the next pixel's.
      const Rgba16 colour = MakeColor(wide(0), wide(grey ? 0 : 1), wide(grey ? 0 : 2),
                                      layout.HasAlpha() ? wide(layout.channels - 1) : AlphaOpaque);
      raster.SetColor(static_cast<int>(x), static_cast<int>(y), colour);
    }
}

}  // namespace talvik::testing
