/*
 * Stores an image as raw bytes laid out by a RawImageDescription and gives colour, index, mask and
 * row access to it. raw_ holds the description and the buffers, the line starts turn coordinates
 * into positions, and the accessors chosen for the layout convert colours; these must change
 * together. SetDescription and SetRawImage do so between BeginUpdate and EndUpdate, which postpone
 * allocation and accessor choice until the outermost update ends. Until then the store may have no
 * pixel buffer, so colour reads give transparent and writes are dropped. dataOwner_ decides
 * whether FreeData releases the buffers or just forgets them.
 */
#include "imaging/raster_image.h"

#include <climits>
#include <cstring>

#include "imaging/debug_log.h"
#include "imaging/exception.h"
#include "imaging/fast_paths.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

void CheckBufferSizes(const RawImageDescription& d) {
  if (DataSizeOf(d) > kMaxRasterBytes || MaskSizeOf(d) > kMaxRasterBytes) RaiseImageTooLarge(d.Width, d.Height);
}

// Larger values would not survive the cast to int in RecordSize.
void CheckDimensions(uint64_t width, uint64_t height) {
  if (width > INT_MAX || height > INT_MAX) RaiseImageTooLarge(static_cast<int64_t>(width), static_cast<int64_t>(height));
}

bool SameBuffer(const uint8_t* a, size_t aSize, const uint8_t* b, size_t bSize) {
  if (aSize != bSize) return false;
  return a == b || aSize == 0 || std::memcmp(a, b, aSize) == 0;
}

// The bits a channel occupies in a pixel value of up to 64 bits.
uint64_t ChannelBitMask(uint32_t bits, uint32_t shift) {
  if (bits == 0 || shift >= 64) return 0;
  // A shift by 64 is undefined, so that width is handled apart. Eight bits at shift 16 give 0xFF
  // << 16 = 0xFF0000.
  const uint64_t low = bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
  return low << shift;
}

}  // namespace

RasterImage::RasterImage(int width, int height) {
  // access_ points at members of this object, so later changes to the description and line starts
  // reach the accessors without setting these again.
  access_.description = &raw_.Description;
  access_.lines = &lineStarts_;
  RasterImage::SetSize(width, height);
}

RasterImage::~RasterImage() { FreeData(); }

void RasterImage::SetSize(int width, int height) {
  if (width != Width() || height != Height()) {
    if (width < 0 || height < 0) throw ImageException("Invalid Size");
    // The limits are tested on a resized copy, so a refusal leaves the old size and pixels in
    // place.
    CheckBufferSizes(WithSize(raw_.Description, static_cast<uint32_t>(width), static_cast<uint32_t>(height)));
    RecordSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  }
  CreateData();
}

void RasterImage::RecordSize(uint32_t width, uint32_t height) {
  // The call is qualified because the virtual SetSize would lead back into this method.
  AbstractImage::SetSize(static_cast<int>(width), static_cast<int>(height));
  raw_.Description.Width = width;
  raw_.Description.Height = height;
}

bool RasterImage::CheckDescription(const RawImageDescription& description, bool raise) const {
  const auto format = static_cast<uint32_t>(description.Format);
  if (format <= static_cast<uint32_t>(RawImageFormat::fmtGray)) return true;
  if (raise) throw ImageException("Invalid Raw Image Description Format");
  DebugLn("TRasterImage.CheckDescription: Invalid Raw Image Description Format");
  return false;
}

void RasterImage::SetDescription(const RawImageDescription& description) {
  if (description.IdenticalTo(raw_.Description)) return;
  // The checks that can throw run before FreeData, so a rejected description leaves the image as
  // it was.
  CheckDescription(description, true);
  CheckDimensions(description.Width, description.Height);
  CheckBufferSizes(description);
  BeginUpdate();
  FreeData();
  raw_.Description = description;
  ChooseGetSetColorFunctions();
  RecordSize(description.Width, description.Height);
  CreateData();
  EndUpdate();
}

void RasterImage::BeginUpdate() { ++updateCount_; }

// A call without a matching BeginUpdate is ignored. With nested updates a count of 2 drops to 1
// and returns; the next call reaches 0 and runs the postponed work.
void RasterImage::EndUpdate() {
  if (updateCount_ == 0) return;
  if (--updateCount_ > 0) return;
  if (createDataDue_) {
    createDataDue_ = false;
    CreateData();
  }
  if (chooseAccessorsDue_) {
    chooseAccessorsDue_ = false;
    ChooseGetSetColorFunctions();
  }
}

void RasterImage::CreateData() {
  if (updateCount_ > 0) {
    createDataDue_ = true;
    return;
  }
  // FreeData resets the line starts, so BuildLineStarts has to follow it.
  FreeData();
  CheckBufferSizes(raw_.Description);
  BuildLineStarts();
  raw_.DataSize = static_cast<size_t>(DataSizeOf(raw_.Description));
  raw_.Data = AllocateRawBuffer(raw_.DataSize);
  raw_.MaskSize = static_cast<size_t>(MaskSizeOf(raw_.Description));
  raw_.Mask = AllocateRawBuffer(raw_.MaskSize);
  access_.data = raw_.Data;
}

void RasterImage::FreeData() {
  if (dataOwner_) {
    FreeRawBuffer(raw_.Data);
    FreeRawBuffer(raw_.Mask);
    FreeRawBuffer(raw_.PaletteData);
  }
  raw_.Data = raw_.Mask = raw_.PaletteData = nullptr;
  raw_.DataSize = raw_.MaskSize = raw_.PaletteSize = 0;
  access_.data = nullptr;
  lineStarts_ = RawImageLineStarts();
  maskLineStarts_ = RawImageLineStarts();
  maskUsed_ = false;
  // Borrowed buffers are gone from the record now, and whatever CreateData allocates next belongs
  // to the store.
  dataOwner_ = true;
}

void RasterImage::BuildLineStarts() {
  const RawImageDescription& d = raw_.Description;
  lineStarts_ = RawImageLineStarts(d.Width, d.Height, d.BitsPerPixel, d.LineEnd, d.LineOrder);
  maskLineStarts_ = RawImageLineStarts(d.Width, d.Height, d.MaskBitsPerPixel, d.MaskLineEnd, d.LineOrder);
}

void RasterImage::ChooseGetSetColorFunctions() {
  if (updateCount_ > 0) {
    chooseAccessorsDue_ = true;
    return;
  }
  const RawImageDescription& d = raw_.Description;
  readMask_ = nullptr;
  writeMask_ = nullptr;
  if (d.MaskBitsPerPixel > 0 && !ChooseRawBitsProc(d.MaskBitsPerPixel, d.ByteOrder, d.MaskBitOrder, readMask_, writeMask_))
    DebugLn("WARNING: TRasterImage.ChooseRawBitsProc Unsupported BitsPerPixel=" + std::to_string(d.MaskBitsPerPixel));
  // FindDirectLayout leaves the offsets untouched when it refuses, so old ones are cleared first.
  access_.direct = DirectPixelLayout{};
  accessors_ = ChooseColorAccessors(d, access_);
}

void RasterImage::GetRawImage(RawImage& out, bool transferOwnership) {
  out = raw_;
  if (transferOwnership) dataOwner_ = false;
}

void RasterImage::SetRawImage(const RawImage& raw, bool owner) {
  if (raw.Description.IdenticalTo(raw_.Description) && SameBuffer(raw.Data, raw.DataSize, raw_.Data, raw_.DataSize) &&
      SameBuffer(raw.Mask, raw.MaskSize, raw_.Mask, raw_.MaskSize))
    return;
  CheckDescription(raw.Description, true);
  CheckDimensions(raw.Description.Width, raw.Description.Height);
  // The accessors trust the buffers to be as large as the layout says.
  if ((raw.DataSize < DataSizeOf(raw.Description) && raw.Description.BitsPerPixel != 0) ||
      raw.MaskSize < MaskSizeOf(raw.Description))
    throw ImageException("Raw image buffer smaller than its description");
  BeginUpdate();
  ForgetBuffersKeptBy(raw);
  FreeData();
  // Has to follow FreeData, which clears the buffer pointers, the line starts and access_.data and
  // sets dataOwner_ to true. CreateData is not called here, because the incoming buffers are used
  // as they are.
  raw_ = raw;
  dataOwner_ = owner;
  access_.data = raw_.Data;
  RecordSize(raw.Description.Width, raw.Description.Height);
  BuildLineStarts();
  ChooseGetSetColorFunctions();
  EndUpdate();
}

// A buffer the incoming record keeps changes hands instead of being freed.
void RasterImage::ForgetBuffersKeptBy(const RawImage& raw) {
  // Each own pointer is compared with all three incoming ones, so a buffer that moves from one
  // role to another is spared too.
  for (uint8_t** own : {&raw_.Data, &raw_.Mask, &raw_.PaletteData})
    if (*own != nullptr && (*own == raw.Data || *own == raw.Mask || *own == raw.PaletteData)) *own = nullptr;
}

uint8_t* RasterImage::ScanLine(int y) {
  return raw_.Data + lineStarts_.PixelPosition(0, static_cast<uint32_t>(y)).Byte;
}

void RasterImage::StoreColor(int x, int y, const Rgba16& color) {
  if (raw_.Data != nullptr) accessors_.store(access_, x, y, color);
}

Rgba16 RasterImage::FetchColor(int x, int y) {
  if (raw_.Data == nullptr) return ColorTransparent;
  return accessors_.fetch(access_, x, y);
}

void RasterImage::StoreRowPart(int y, int x, int count, const Rgba16* colors) {
  if (raw_.Data == nullptr) return;
  // Does what StoreDirect does, but finds the position once per run: with 4 bytes per pixel, x = 5
  // starts 20 bytes into the row. The two must keep giving the same bytes, or results would depend
  // on FastPathsEnabled.
  if (accessors_.direct && FastPathsEnabled()) {
    const DirectPixelLayout& l = access_.direct;
    uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * l.bytesPerPixel;
    for (int i = 0; i < count; ++i, p += l.bytesPerPixel) {
      p[l.red] = static_cast<uint8_t>(colors[i].red >> 8);
      p[l.green] = static_cast<uint8_t>(colors[i].green >> 8);
      p[l.blue] = static_cast<uint8_t>(colors[i].blue >> 8);
      if (l.alpha >= 0) p[l.alpha] = static_cast<uint8_t>(colors[i].alpha >> 8);
    }
    return;
  }
  for (int i = 0; i < count; ++i) accessors_.store(access_, x + i, y, colors[i]);
}

void RasterImage::FetchRowPart(int y, int x, int count, Rgba16* colors) {
  if (raw_.Data == nullptr) {
    for (int i = 0; i < count; ++i) colors[i] = ColorTransparent;
    return;
  }
  if (accessors_.direct && FastPathsEnabled()) {
    const DirectPixelLayout& l = access_.direct;
    const uint8_t* p = ScanLine(y) + static_cast<size_t>(x) * l.bytesPerPixel;
    for (int i = 0; i < count; ++i, p += l.bytesPerPixel)
      colors[i] = Rgba16{static_cast<uint16_t>(p[l.red] * 257), static_cast<uint16_t>(p[l.green] * 257),
                         static_cast<uint16_t>(p[l.blue] * 257),
                         l.alpha >= 0 ? static_cast<uint16_t>(p[l.alpha] * 257) : AlphaOpaque};
    return;
  }
  for (int i = 0; i < count; ++i) colors[i] = accessors_.fetch(access_, x + i, y);
}

void RasterImage::StoreIndex(int x, int y, int index) {
  // The palette here belongs to the image while the pixels hold full colours, so the index is
  // resolved to a colour before storing.
  if (PaletteMode() && raw_.Description.PaletteColorCount == 0) StoreColor(x, y, GetPalette()->GetColor(index));
}

int RasterImage::FetchIndex(int x, int y) {
  // IndexOf appends a colour it does not find, so reading an index can grow the palette.
  if (PaletteMode() && raw_.Description.PaletteColorCount == 0) return GetPalette()->IndexOf(FetchColor(x, y));
  return 0;
}

bool RasterImage::Masked(int x, int y) const {
  if (raw_.Description.MaskBitsPerPixel == 0 || raw_.Mask == nullptr || readMask_ == nullptr) return false;
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return false;
  const RawImagePosition p = maskLineStarts_.PixelPosition(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  return readMask_(raw_.Mask, p, 1, raw_.Description.MaskShift) != 0;
}

void RasterImage::SetMasked(int x, int y, bool value) {
  // Stays set when the bits are cleared again; FreeData resets it.
  if (value) maskUsed_ = true;
  if (raw_.Description.MaskBitsPerPixel == 0 || raw_.Mask == nullptr || writeMask_ == nullptr) return;
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  const RawImagePosition p = maskLineStarts_.PixelPosition(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  writeMask_(raw_.Mask, p, 1, raw_.Description.MaskShift, value ? 0xFFFF : 0);
}

void RasterImage::FillPixels(const Rgba16& color) {
  const int width = Width();
  const int height = Height();
  if (width == 0 || height == 0 || raw_.Data == nullptr) return;
  const uint8_t bits = raw_.Description.BitsPerPixel;
  // Pixels of these sizes take whole bytes, so one converted pixel can be repeated over the
  // buffer, row padding included. Other sizes, 24 bits among them, go pixel by pixel below.
  if (bits == 8 || bits == 16 || bits == 32) {
    SetColor(0, 0, color);
    const size_t unit = bits / 8;
    const uint8_t* first = raw_.Data + lineStarts_.PixelPosition(0, 0).Byte;
    uint8_t pattern[4];
    std::memcpy(pattern, first, unit);
    for (size_t i = 0; i + unit <= raw_.DataSize; i += unit) std::memcpy(raw_.Data + i, pattern, unit);
    return;
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) StoreColor(x, y, color);
}

void RasterImage::Assign(AbstractImage& source) {
  // Another raster's layout is adopted before the base class assigns; other kinds of image leave
  // the store's layout to the base class.
  if (auto* raster = dynamic_cast<RasterImage*>(&source)) SetDescription(raster->DataDescription());
  AbstractImage::Assign(source);
}

void AddAlphaChannel(RasterImage& store) {
  RawImageDescription d = store.DataDescription();
  if (d.AlphaBits >= 8) return;
  bool done = false;
  if (d.BitsPerPixel == 32 && d.Depth == 24) {
    const uint64_t used =
        ChannelBitMask(d.RedBits, d.RedShift) | ChannelBitMask(d.GreenBits, d.GreenShift) | ChannelBitMask(d.BlueBits, d.BlueShift);
    const bool lowest = (used & 0xFFu) != 0;
    const bool highest = (used & 0xFF000000u) != 0;
    // The free byte must lie at one end. Eight-bit colours at shifts 16, 8 and 0 use 0xFFFFFF, so
    // alpha goes to shift 24; shifts 24, 16 and 8 use 0xFFFFFF00, so it goes to shift 0.
    if (!(lowest && highest)) {
      d.AlphaShift = lowest ? 24 : 0;
      d.AlphaBits = 8;
      d.Depth = 32;
      done = true;
    }
  }
  if (!done) {
    // The pixel layout is replaced as a whole, while the mask fields are carried over so that the
    // mask format stays as it was.
    RawImageDescription replaced = WithSize(Desc32BGRA, d.Width, d.Height);
    replaced.MaskBitsPerPixel = d.MaskBitsPerPixel;
    replaced.MaskShift = d.MaskShift;
    replaced.MaskLineEnd = d.MaskLineEnd;
    replaced.MaskBitOrder = d.MaskBitOrder;
    d = replaced;
  }
  store.SetDescription(d);
}

}  // namespace talvik
