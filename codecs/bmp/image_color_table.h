// The distinct colours of an image, for writing it with a colour table. The
// order is the one Palette::Build gives (column by column, by first
// occurrence) but the image is read a row at a time, and the search stops as
// soon as the image shows more colours than the table may hold.
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/abstract_image.h"

namespace talvik {

class ImageColorTable {
public:
  // False when the image holds more than maxColors colours.
  bool Build(AbstractImage& image, int maxColors);

  const std::vector<Rgba16>& Colors() const { return colors_; }
  // Index of a colour that Build saw; -1 for any other colour.
  int IndexOf(const Rgba16& color) const;

private:
  struct Slot {
    uint64_t key = 0;
    int index = -1;  // -1: empty slot
  };

  void Reset(int maxColors);
  // The slot holding key, or the empty slot where it belongs.
  size_t Probe(uint64_t key) const;
  void SortByFirstOccurrence(std::vector<int64_t>& firstColumn, std::vector<int64_t>& firstRow);

  std::vector<Rgba16> colors_;
  std::vector<Slot> slots_;  // open addressing, a power of two at most half full
};

}  // namespace talvik
