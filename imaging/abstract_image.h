// An image addressed by (x, y) from the top-left that holds colours or palette
// indexes. Storage comes from a subclass through four hooks; every public
// pixel access is bounds-checked (x before y).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "imaging/palette.h"
#include "imaging/progress.h"
#include "imaging/rgba16.h"

namespace talvik {

struct DirectPixelLayout;

class AbstractImage {
public:
  virtual ~AbstractImage();
  AbstractImage(const AbstractImage&) = delete;
  AbstractImage& operator=(const AbstractImage&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Subclasses resize their storage, then call the base to record the size.
  virtual void SetSize(int width, int height);
  void SetWidth(int width);
  void SetHeight(int height);

  Rgba16 GetColor(int x, int y);
  void SetColor(int x, int y, const Rgba16& color);
  int GetIndex(int x, int y);
  void SetIndex(int x, int y, int index);

  // Whole-row access: checks y once, then moves Width() colours. The result
  // equals per-pixel GetColor / SetColor over the row.
  void GetRow(int y, Rgba16* colors);
  void SetRow(int y, const Rgba16* colors);
  // The same for count colours of row y from x on; the span is checked once.
  void GetRowPart(int y, int x, int count, Rgba16* colors);
  void SetRowPart(int y, int x, int count, const Rgba16* colors);

  bool PaletteMode() const { return palette_ != nullptr; }
  virtual void SetPaletteMode(bool on);
  Palette* GetPalette() { return palette_.get(); }
  const Palette* GetPalette() const { return palette_.get(); }

  // Copies size, palette and every pixel (x outer, y inner).
  virtual void Assign(AbstractImage& source);

  // Byte access for images whose pixels lie in a byte layout of 8-bit
  // channels (imaging/raster_accessors.h): the offsets of the channels in a
  // pixel, or null when the pixels are reached only through colours. Codecs
  // ask this instead of finding out what kind of image they were given.
  virtual const DirectPixelLayout* DirectLayout() const { return nullptr; }
  // First byte of row y (0 <= y < Height, not checked); only for an image
  // that answers a DirectLayout.
  virtual uint8_t* ScanLine(int y);

  virtual void ReportProgress(const void* sender, ProgressPhase phase, uint8_t percent, bool redrawNow,
                              const Rect& rect, const std::string& message, bool& continueFlag);

  ImageProgressEvent OnProgress;
  std::vector<std::pair<std::string, std::string>> Extra;

protected:
  AbstractImage() = default;

  // Default colour storage goes through the palette.
  virtual void StoreColor(int x, int y, const Rgba16& color);
  virtual Rgba16 FetchColor(int x, int y);
  virtual void StoreIndex(int x, int y, int index) = 0;
  virtual int FetchIndex(int x, int y) = 0;
  // Row hooks, called with a checked y (and span); the defaults go pixel by
  // pixel, and a whole row is stored or fetched as a part of Width()
  // colours from 0.
  virtual void StoreRow(int y, const Rgba16* colors);
  virtual void StoreRowPart(int y, int x, int count, const Rgba16* colors);
  virtual void FetchRowPart(int y, int x, int count, Rgba16* colors);

  void CheckPosition(int x, int y) const;

private:
  int width_ = 0;
  int height_ = 0;
  std::unique_ptr<Palette> palette_;
};

}  // namespace talvik
