#include "codecs/bmp/image_color_table.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace talvik {

namespace {

constexpr size_t kMinSlots = 16;

uint64_t KeyOf(const Rgba16& c) {
  return uint64_t{c.red} | (uint64_t{c.green} << 16) | (uint64_t{c.blue} << 32) | (uint64_t{c.alpha} << 48);
}

// A full 64-bit mix: colours of photos and gradients differ in regular
// patterns (v * 257 per channel) that a plain multiplicative hash clusters.
uint64_t Mix(uint64_t key) {
  key ^= key >> 33;
  key *= 0xFF51AFD7ED558CCDull;
  key ^= key >> 33;
  key *= 0xC4CEB9FE1A85EC53ull;
  key ^= key >> 33;
  return key;
}

}  // namespace

void ImageColorTable::Reset(int maxColors) {
  colors_.clear();
  // Room for one colour beyond the limit (the one that ends the search) at
  // no more than half load.
  const size_t needed = 2 * (static_cast<size_t>(std::max(maxColors, 0)) + 1);
  slots_.assign(std::bit_ceil(std::max(needed, kMinSlots)), Slot{});
}

size_t ImageColorTable::Probe(uint64_t key) const {
  const size_t mask = slots_.size() - 1;
  auto i = static_cast<size_t>(Mix(key)) & mask;
  while (slots_[i].index >= 0 && slots_[i].key != key) i = (i + 1) & mask;
  return i;
}

bool ImageColorTable::Build(AbstractImage& image, int maxColors) {
  Reset(maxColors);
  const int width = image.Width();
  const int height = image.Height();
  if (width <= 0 || height <= 0) return true;
  std::vector<Rgba16> row(static_cast<size_t>(width));
  // The first occurrence of a colour in column order is its smallest
  // (column, row) pair; rows are read top-down, so a later row replaces the
  // pair only with a smaller column.
  std::vector<int64_t> firstColumn;
  std::vector<int64_t> firstRow;
  for (int y = 0; y < height; ++y) {
    image.GetRow(y, row.data());
    for (int x = 0; x < width; ++x) {
      if (x > 0 && ColorsEqual(row[x], row[x - 1])) continue;
      const uint64_t key = KeyOf(row[x]);
      Slot& slot = slots_[Probe(key)];
      if (slot.index < 0) {
        if (static_cast<int>(colors_.size()) >= maxColors) return false;
        slot.key = key;
        slot.index = static_cast<int>(colors_.size());
        colors_.push_back(row[x]);
        firstColumn.push_back(x);
        firstRow.push_back(y);
      } else if (x < firstColumn[slot.index]) {
        firstColumn[slot.index] = x;
        firstRow[slot.index] = y;
      }
    }
  }
  SortByFirstOccurrence(firstColumn, firstRow);
  return true;
}

void ImageColorTable::SortByFirstOccurrence(std::vector<int64_t>& firstColumn, std::vector<int64_t>& firstRow) {
  std::vector<int> order(colors_.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return firstColumn[a] != firstColumn[b] ? firstColumn[a] < firstColumn[b] : firstRow[a] < firstRow[b];
  });
  std::vector<Rgba16> sorted(colors_.size());
  for (size_t i = 0; i < order.size(); ++i) {
    sorted[i] = colors_[order[i]];
    slots_[Probe(KeyOf(sorted[i]))].index = static_cast<int>(i);
  }
  colors_ = std::move(sorted);
}

int ImageColorTable::IndexOf(const Rgba16& color) const {
  if (slots_.empty()) return -1;
  return slots_[Probe(KeyOf(color))].index;
}

}  // namespace talvik
