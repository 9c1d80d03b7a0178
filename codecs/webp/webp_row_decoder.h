// A still WebP picture decoded incrementally: the file is read in blocks
// and handed to the library's incremental decoder only as far as the rows
// asked for need, and each row is handed out as soon as the library has
// decoded it. The library keeps its output picture whole (at the size it
// shrinks to), and a lossless file's whole image besides; both are held to
// the raster limit and to what the file's bytes can fill. The library
// shrinks while decoding to any size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/webp/webp_api.h"

#include "codecs/webp/webp_container.h"
#include "imaging/image_source.h"
#include "imaging/stream.h"

namespace talvik {

class WebpRowDecoder : public ImageSource {
public:
  // The stream, positioned at the file's start, must outlive the decoder.
  // Raises "Image too large (W x H)" for a picture past the raster limit.
  WebpRowDecoder(Stream& stream, const WebpContainer& container);
  ~WebpRowDecoder() override;
  WebpRowDecoder(const WebpRowDecoder&) = delete;
  WebpRowDecoder& operator=(const WebpRowDecoder&) = delete;

  uint32_t StoredWidth() const override { return storedWidth_; }
  uint32_t StoredHeight() const override { return storedHeight_; }
  // The smallest size of the stored aspect that keeps at least
  // minWidth x minHeight, when that is smaller than the stored size.
  void ShrinkWhileDecoding(uint64_t minWidth, uint64_t minHeight) override;
  const RowLayout& Layout() const override { return layout_; }
  // Raises the library's reason for damaged data, "not enough data" for a
  // file that ends before the row.
  void ReadRow(uint8_t* row) override;
  // The output picture, a lossless file's whole picture and the file's
  // bytes, which the library keeps as they are handed to it.
  uint64_t HeldBytes() const override;

private:
  struct DecoderRelease {
    void operator()(WebPIDecoder* decoder) const { Webp().WebPIDelete(decoder); }
  };

  void Start();
  void DecodeThroughRow(uint32_t y);

  Stream& stream_;
  int64_t start_;
  uint32_t storedWidth_;
  uint32_t storedHeight_;
  uint64_t fileBytes_;
  bool lossless_;
  RowLayout layout_;
  // The decoder refers to the configuration: it lives as long.
  WebPDecoderConfig config_{};
  std::unique_ptr<WebPIDecoder, DecoderRelease> decoder_;
  std::vector<uint8_t> block_;
  uint32_t rowsRead_ = 0;
  uint32_t rowsDecoded_ = 0;
  bool finished_ = false;
};

}  // namespace talvik
