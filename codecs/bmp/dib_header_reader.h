// Reads what precedes a bitmap's pixel lines: the info header, the channel
// masks and the palette, from the stream's position.
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/bmp/dib_header.h"
#include "imaging/rgba16.h"
#include "imaging/stream.h"

namespace talvik {

class DibHeaderReader {
public:
  explicit DibHeaderReader(Stream& stream) : stream_(stream) {}

  // Raises the header's errors (and "Bitmap header is truncated") before
  // anything is allocated; leaves the stream after the palette.
  void Read();

  const DibHeaderInfo& Header() const { return header_; }
  // The info header's bytes as far as a version 5 header goes, where the
  // file holds them, for the colour fields of version 4 and 5 headers
  // (bmp_colour_space.h); and where the info header starts in the stream.
  const std::vector<uint8_t>& InfoHeaderBytes() const { return infoBytes_; }
  int64_t InfoHeaderStart() const { return infoStart_; }
  // Files of 8 bits or fewer: an entry for every index a line can hold, the
  // ones the file lacks black. Empty for other files.
  std::vector<Rgba16>& Palette() { return palette_; }

private:
  void ReadInfoHeader();
  void ReadChannelMasks();
  void SetChannelGeometry(DibChannel channel);
  void ReadPalette();
  void KeepColourFields();

  Stream& stream_;
  DibHeaderInfo header_;
  std::vector<uint8_t> infoBytes_;
  int64_t infoStart_ = 0;
  std::vector<Rgba16> palette_;
};

// Raises "Invalid Size" for a negative width and "Image too large (W x H)"
// for an image whose pixels or rows the reader would not hold, and "Image
// too large for its file (W x H from N bytes)" for a picture that the
// fileBytes of its file cannot fill.
void CheckDibImageSize(const DibHeaderInfo& header, uint64_t fileBytes);

}  // namespace talvik
