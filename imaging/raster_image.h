// The raster store: an AbstractImage laid over a raw image. Codecs read and
// write Rgba16 colours; the store converts them to and from the bits of the
// current layout, and keeps an optional 1-bit mask beside the pixels.
#pragma once

#include "imaging/abstract_image.h"
#include "imaging/fast_paths.h"
#include "imaging/raster_accessors.h"
#include "imaging/raw_image.h"

namespace talvik {

class RasterImage : public AbstractImage {
public:
  explicit RasterImage(int width = 0, int height = 0);
  ~RasterImage() override;

  // Negative sizes raise "Invalid Size". The pixels are always discarded,
  // also when the size does not change.
  void SetSize(int width, int height) override;

  const RawImageDescription& DataDescription() const { return raw_.Description; }
  // Replaces the layout (fresh, zero-filled buffers) unless it is identical.
  void SetDescription(const RawImageDescription& description);
  // Raises or logs "Invalid Raw Image Description Format" for unknown formats.
  bool CheckDescription(const RawImageDescription& description, bool raise) const;

  void BeginUpdate();
  void EndUpdate();
  void CreateData();
  void FreeData();

  // Copies the raw image record out; with transferOwnership the caller now
  // frees the buffers (FreeRawImage) and the store only borrows them.
  void GetRawImage(RawImage& out, bool transferOwnership = false);
  // Takes a raw image over, owning its buffers or borrowing them. Buffers of
  // the store that the record keeps (its own, under a new layout) are adopted,
  // never freed.
  void SetRawImage(const RawImage& raw, bool owner);
  const RawImage& Raw() const { return raw_; }
  bool DataOwner() const { return dataOwner_; }

  void FillPixels(const Rgba16& color);

  // Mask bits. Outside the image a read is false and a write is ignored.
  bool Masked(int x, int y) const;
  void SetMasked(int x, int y, bool value);
  bool HasMask() const { return maskUsed_; }

  void Assign(AbstractImage& source) override;

  // Byte access for layouts the direct accessors serve (24-bit B, G, R;
  // 32-bit with alpha; 24-in-32): null when the layout is another one, or
  // while the fast paths are switched off.
  const DirectPixelLayout* DirectLayout() const override {
    return accessors_.direct && raw_.Data && FastPathsEnabled() ? &access_.direct : nullptr;
  }
  // First byte of row y (y from the top, 0 <= y < Height, not checked).
  uint8_t* ScanLine(int y) override;

protected:
  void StoreColor(int x, int y, const Rgba16& color) override;
  Rgba16 FetchColor(int x, int y) override;
  void StoreIndex(int x, int y, int index) override;
  int FetchIndex(int x, int y) override;
  void StoreRowPart(int y, int x, int count, const Rgba16* colors) override;
  void FetchRowPart(int y, int x, int count, Rgba16* colors) override;

private:
  void ChooseGetSetColorFunctions();
  void BuildLineStarts();
  // Drops the store's references to buffers that raw holds, so that freeing
  // the old buffers spares them.
  void ForgetBuffersKeptBy(const RawImage& raw);
  // Sets the base size and the description's size without touching buffers.
  void RecordSize(uint32_t width, uint32_t height);

  RawImage raw_;
  RawImageLineStarts lineStarts_;
  RawImageLineStarts maskLineStarts_;
  bool maskUsed_ = false;
  bool dataOwner_ = true;
  int updateCount_ = 0;
  bool createDataDue_ = false;
  bool chooseAccessorsDue_ = false;
  PixelAccess access_;
  ColorAccessors accessors_ = NullColorAccessors();
  ReadRawBitsProc readMask_ = nullptr;
  WriteRawBitsProc writeMask_ = nullptr;
};

// Gives the store an 8-bit alpha channel (discarding its pixels) unless it
// has one of 8 bits or more already.
void AddAlphaChannel(RasterImage& store);

}  // namespace talvik
