// A growable colour table with the exact growth and search rules the codecs
// rely on (entries appear in order of first use; searches run from the end).
#pragma once

#include <vector>

#include "imaging/rgba16.h"

namespace talvik {

class Palette {
public:
  explicit Palette(int capacity = 0);
  virtual ~Palette() = default;

  int Count() const { return count_; }
  int Capacity() const { return static_cast<int>(entries_.size()); }

  virtual void SetCount(int count);
  Rgba16 GetColor(int index) const;
  // index == Count appends; otherwise the index is checked and overwritten.
  virtual void SetColor(int index, const Rgba16& color);
  // Fills the palette with the colours of an image addressed by (x, y),
  // column by column; nothing when the image's own palette is this one. Any
  // image with Width, Height, GetColor and GetPalette will do, so that the
  // palette stays below the image classes that hold one.
  template <typename Image>
  void Build(Image& image);
  virtual void CopyFrom(const Palette& source);
  virtual void Merge(const Palette& source);
  // The last entry equal to the colour; appends it when absent. Never -1.
  virtual int IndexOf(const Rgba16& color);
  virtual int Add(const Rgba16& color);
  virtual void Clear();

protected:
  // Raises the palette index error unless 0 <= index < Count.
  virtual void CheckIndex(int index) const;
  // Capacity steps: up to 16 -> 32, 17..128 -> 256, above that doubles.
  virtual void Grow();

private:
  std::vector<Rgba16> entries_;  // size() is the capacity
  int count_ = 0;
};

template <typename Image>
void Palette::Build(Image& image) {
  if (image.GetPalette() == this) return;
  SetCount(0);
  for (int x = 0; x < image.Width(); ++x)
    for (int y = 0; y < image.Height(); ++y) IndexOf(image.GetColor(x, y));
}

}  // namespace talvik
