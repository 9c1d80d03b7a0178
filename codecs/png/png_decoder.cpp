#include "codecs/png/png_decoder.h"

#include <cstring>
#include <utility>

#include "codecs/png/png_exception.h"
#include "codecs/png/png_filters.h"
#include "codecs/png/png_header_check.h"
#include "codecs/png/png_layout.h"
#include "imaging/format_text.h"

namespace talvik {

// The data of the IDAT chunks as one read-only stream, read from the file a
// piece at a time; the chunks between and after them pass through the
// decoder's rules. It ends at IEND. Forward and read-only: writes move
// nothing and seeks stay where they are.
class PngDecoder::ImageData : public Stream {
public:
  // The chunk reader stands at the head of the first IDAT chunk, or of IEND.
  explicit ImageData(PngDecoder& decoder) : decoder_(decoder) {}

  // Runs a step of the walk, marking the decoder's failure as the walk's.
  template <typename Step>
  auto Walk(Step&& step) {
    try {
      return step();
    } catch (...) {
      decoder_.walkFailed_ = true;
      throw;
    }
  }

  // Answers 0 once IEND is reached; raises the walk's failures.
  size_t Read(void* buffer, size_t count) override {
    auto* out = static_cast<uint8_t*>(buffer);
    size_t produced = 0;
    while (produced < count && ReachImageData()) produced += Walk([&] {
      return decoder_.chunks_.Read(out + produced, count - produced);
    });
    delivered_ += static_cast<int64_t>(produced);
    return produced;
  }

  // Walks the rest of the file up to and including IEND without handing
  // out its data.
  void SkipToEnd() {
    while (ReachImageData()) Walk([&] { decoder_.chunks_.Finish(); });
  }

  // Back to the first IDAT chunk, for a second inflate of the same data:
  // the chunks on the way are checked again, their colours not counted.
  void Rewind() {
    decoder_.lateColours_ = nullptr;
    decoder_.walkFailed_ = false;
    decoder_.chunks_.Restart(decoder_.firstImageData_);
    decoder_.chunks_.Next();
    delivered_ = 0;
    ended_ = false;
  }

  size_t Write(const void*, size_t) override { return 0; }
  int64_t Seek(int64_t, SeekOrigin) override { return delivered_; }
  void SetSize(int64_t) override {}

private:
  // Moves on to the next IDAT chunk with data left; false at IEND. Every
  // other chunk is checked (its CRC first) as it passes.
  bool ReachImageData() {
    return Walk([&] {
      PngChunkReader& chunks = decoder_.chunks_;
      while (!ended_) {
        const PngChunk& chunk = chunks.Current();
        if (chunk.Kind == PngChunkKind::ckIEND) {
          chunks.Finish();
          ended_ = true;
          break;
        }
        if (chunk.Kind == PngChunkKind::ckIDAT && chunks.DataLeft() > 0) return true;
        if (chunk.Kind != PngChunkKind::ckIDAT) decoder_.PassChunkAfterImageData();
        chunks.Next();
      }
      return false;
    });
  }

  PngDecoder& decoder_;
  int64_t delivered_ = 0;
  bool ended_ = false;
};

PngDecoder::PngDecoder(Stream& stream) : chunks_(stream) {}

PngDecoder::PngDecoder(Stream& stream, const PngHeader& header) : chunks_(stream), header_(header) {
  colors_.Begin(header_);
}

PngDecoder::~PngDecoder() = default;

bool PngDecoder::ReadHeader() {
  if (!chunks_.ReadSignature()) return false;
  header_ = chunks_.ReadHeaderChunk();
  colors_.Begin(header_);
  return IsReadableHeader(header_);
}

// The chunk's first data bytes, held once its CRC is checked: a chunk is
// judged only once it is known whole.
std::span<const uint8_t> PngDecoder::CheckedChunkData() {
  const std::span<const uint8_t> data = chunks_.Hold();
  chunks_.Finish();
  return data;
}

void PngDecoder::PassChunk(Palette* palette) {
  const PngChunk& chunk = chunks_.Current();
  const std::span<const uint8_t> data = CheckedChunkData();
  switch (chunk.Kind) {
    case PngChunkKind::ckIHDR:
      RaiseSecondHeader();
    case PngChunkKind::ckPLTE:
      if (palette != nullptr) colors_.ReadPalette(*palette, chunk.Length, data);
      break;
    case PngChunkKind::cktRNS:
      if (palette != nullptr) colors_.ReadTransparency(*palette, chunk.Length, data);
      break;
    default:
      CheckUnknownChunk(chunk.Code);
      break;
  }
}

void PngDecoder::ReadChunksBeforeImageData(Palette& palette, SourceInfo* info) {
  for (;;) {
    const int64_t start = chunks_.Position();
    chunks_.Next();
    const PngChunkKind kind = chunks_.Current().Kind;
    if (kind == PngChunkKind::ckIDAT || kind == PngChunkKind::ckIEND) {
      firstImageData_ = start;
      if (info != nullptr) {
        SourceInfo colour;
        colourSpace_.Describe(colour);
        TakeColour(std::move(colour), *info);
      }
      return;
    }
    if (info != nullptr && (colourSpace_.Read(chunks_) || metadata_.Read(chunks_, *info))) continue;
    PassChunk(&palette);
  }
}

void PngDecoder::PassChunkAfterImageData() {
  const PngChunkKind kind = chunks_.Current().Kind;
  PassChunk(lateColours_);
  if (lateColours_ != nullptr && (kind == PngChunkKind::ckPLTE || kind == PngChunkKind::cktRNS))
    coloursChangedLate_ = true;
}

void PngDecoder::StartImageData(Palette* lateColours) {
  lateColours_ = lateColours;
  imageData_ = std::make_unique<ImageData>(*this);
  // Colours counted late are counted once, on the walk of zlib alone: an
  // inflate that may read the data again is for the others.
  if (lateColours == nullptr)
    inflater_ = std::make_unique<DecompressionStream>(*imageData_, [this] { imageData_->Rewind(); });
  else
    inflater_ = std::make_unique<DecompressionStream>(*imageData_);
  pixelBytes_ = png::SampleLayoutOf(header_.ColorType, header_.BitDepth).pixelBytes;
}

void PngDecoder::RestartImageData() {
  inflater_.reset();
  imageData_.reset();
  chunks_.Restart(firstImageData_);
  chunks_.Next();
  // The chunks were checked, and their colours counted, on the first pass.
  StartImageData(nullptr);
}

void PngDecoder::BeginPass(size_t rowBytes) {
  current_.assign(rowBytes + 1, 0);
  previous_.assign(rowBytes + 1, 0);
}

const uint8_t* PngDecoder::NextRow() {
  std::swap(current_, previous_);
  const size_t got = inflater_->Read(current_.data(), current_.size());
  if (got < current_.size()) std::memset(current_.data() + got, 0, current_.size() - got);
  const uint8_t filter = current_[0];
  if (filter > png::kLastFilterType) throw PNGImageException(FormatText("Invalid PNG filter type %d", filter));
  png::UnfilterRow(filter, current_.data() + 1, previous_.data() + 1, current_.size() - 1, pixelBytes_);
  return current_.data() + 1;
}

void PngDecoder::ReleaseRows() {
  current_ = {};
  previous_ = {};
}

void PngDecoder::ReadChunksToEnd() {
  if (!imageData_) imageData_ = std::make_unique<ImageData>(*this);
  imageData_->SkipToEnd();
}

}  // namespace talvik
