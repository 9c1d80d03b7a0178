#pragma once

#include <vector>

#include "imaging/abstract_image.h"

namespace talvik {

// A plain in-memory image of colours (and indexes while in palette mode); the
// image a reader creates when it is given none.
class MemoryImage : public AbstractImage {
public:
  explicit MemoryImage(int width = 0, int height = 0);
  void SetSize(int width, int height) override;

protected:
  void StoreColor(int x, int y, const Rgba16& color) override;
  Rgba16 FetchColor(int x, int y) override;
  void StoreIndex(int x, int y, int index) override;
  int FetchIndex(int x, int y) override;

private:
  size_t Offset(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(Width()) + x; }

  std::vector<Rgba16> colors_;
};

}  // namespace talvik
