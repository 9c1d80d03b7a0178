/*
 * Writes rows to a stream as a deflated TIFF. Start empties the stream, opens the file and sets
 * its tags; WriteRow must then be called once for each row, top to bottom; Finish appends the EXIF
 * directories, closes the file and leaves the stream at its end. The file_ pointer marks an open
 * file, so rows or a Finish outside that span raise a logic error. samples_ holds one row in the
 * file's own pixel format, and its size also decides the strip height.
 */
#include "codecs/tiff/tiff_row_encoder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "codecs/tiff/tiff_exif_directories.h"
#include "codecs/tiff/tiff_file.h"

namespace talvik {

namespace {

constexpr size_t kStripBytes = size_t{64} << 10;
constexpr uint16_t kBitsPerByte = 8;

// The first block of each kind, as the file holds one of each.
const MetadataBlock* FirstBlock(const std::vector<MetadataBlock>* blocks, MetadataBlock::Kind kind) {
  if (blocks == nullptr) return nullptr;
  const auto found = std::find_if(blocks->begin(), blocks->end(), [&](const MetadataBlock& b) { return b.kind == kind; });
  return found == blocks->end() ? nullptr : &*found;
}

}  // namespace

TiffRowEncoder::TiffRowEncoder(const EncodeSettings& settings) : settings_(settings) {}

// Defined here, where TiffFile is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
TiffRowEncoder::~TiffRowEncoder() = default;

void TiffRowEncoder::Start(const EncoderInput& input, Stream& out) {
  if (!IsEncoderLayout(input.layout, true)) throw std::invalid_argument("TIFF rows must be grey, RGB or RGBA");
  out_ = &out;
  layout_ = input.layout;
  // channels_ is what the file stores and layout_.channels what the caller passes; they differ
  // only when opaque alpha is dropped.
  channels_ = layout_.channels == kRgbaChannels && input.opaqueAlpha ? kRgbChannels : layout_.channels;
  row_ = 0;
  samples_.assign(size_t{layout_.width} * channels_ * layout_.sampleBytes, 0);
  // Whatever the stream held before is discarded.
  out.SetPosition(0);
  out.SetSize(0);
  file_ = std::make_unique<TiffFile>(out, TiffFile::Mode::Write);
  SetTags(input);
  SetMetadataTags();
}

void TiffRowEncoder::SetTags(const EncoderInput& input) {
  TIFF* tiff = file_->Handle();
  const size_t rowBytes = samples_.size();
  // Rows of 3000 bytes give 65536 / 3000 = 21 to a strip. A row longer than kStripBytes divides to
  // 0 and is raised to 1, and a strip is never taller than the picture.
  const auto rowsPerStrip = static_cast<uint32_t>(std::clamp<size_t>(kStripBytes / std::max<size_t>(rowBytes, 1), 1,
                                                                     std::max<uint32_t>(input.layout.height, 1)));
  // Compression has to be set before the predictor, because the library knows the predictor tag
  // only once the codec that defines it is chosen. The first tag refused stops the chain.
  bool set = Tiff().TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, layout_.width) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, layout_.height) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(layout_.sampleBytes * kBitsPerByte)) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(channels_)) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, channels_ == kGreyChannels ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
             Tiff().TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  // A fourth sample needs this tag to say that it is alpha and that the colours are not multiplied
  // by it.
  if (set && channels_ == kRgbaChannels) {
    const uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    set = Tiff().TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t{1}, extra);
  }
  if (!set) file_->RaiseError("the picture's tags could not be set");
}

void TiffRowEncoder::SetMetadataTags() {
  TIFF* tiff = file_->Handle();
  bool set = true;
  if (settings_.profile != nullptr && !settings_.profile->icc.empty())
    set = Tiff().TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(settings_.profile->icc.size()),
                       settings_.profile->icc.data());
  if (const MetadataBlock* xmp = FirstBlock(settings_.metadata, MetadataBlock::Kind::Xmp))
    set = set && Tiff().TIFFSetField(tiff, TIFFTAG_XMLPACKET, static_cast<uint32_t>(xmp->bytes.size()), xmp->bytes.data());
  if (const MetadataBlock* exif = FirstBlock(settings_.metadata, MetadataBlock::Kind::Exif)) {
    const TiffExifParts parts = SplitExifBlock(exif->bytes);
    // Orientation 1 is what a reader assumes without the tag, so it is not written.
    if (parts.orientation != 1) set = set && Tiff().TIFFSetField(tiff, TIFFTAG_ORIENTATION, static_cast<uint16_t>(parts.orientation));
    for (const auto& [tag, text] : parts.texts) set = set && Tiff().TIFFSetField(tiff, tag, text.c_str());
  }
  if (!set) file_->RaiseError("the metadata's tags could not be set");
}

// The file's own samples: an opaque alpha channel left out.
void TiffRowEncoder::WriteRow(const uint8_t* row) {
  // file_ is null before Start and after Finish.
  if (!file_ || row_ >= layout_.height) throw std::logic_error("TIFF row past the last row");
  const size_t pixelBytes = size_t{channels_} * layout_.sampleBytes;
  // The row is copied even when the formats match: the library may apply the predictor in place in
  // the buffer it is given, and the caller's row is const.
  if (channels_ == layout_.channels) {
    std::memcpy(samples_.data(), row, samples_.size());
  } else {
    const size_t inputPixelBytes = size_t{layout_.channels} * layout_.sampleBytes;
    // Alpha comes last in a pixel, so copying its first pixelBytes drops it: 3 of every 4 bytes at
    // 8 bits, 6 of every 8 at 16.
    for (uint32_t x = 0; x < layout_.width; ++x) std::memcpy(&samples_[x * pixelBytes], row + x * inputPixelBytes, pixelBytes);
  }
  if (Tiff().TIFFWriteScanline(file_->Handle(), samples_.data(), row_++, 0) != 1) file_->RaiseError("a row could not be written");
}

// The Exif and GPS directories go after the image data, where the library
// writes nothing more but its own directory, which it places at the end of
// the file.
void TiffRowEncoder::WriteExifDirectories() {
  const MetadataBlock* exif = FirstBlock(settings_.metadata, MetadataBlock::Kind::Exif);
  if (exif == nullptr) return;
  TIFF* tiff = file_->Handle();
  // The last strip may still be in the library's buffer. It has to reach the stream before the end
  // of the stream is taken as a directory's place.
  if (Tiff().TIFFFlushData(tiff) != 1) file_->RaiseError("the image data could not be written");
  for (const auto& [pointer, entries] : SplitExifBlock(exif->bytes).directories) {
    out_->Seek(0, SeekOrigin::End);
    // TIFF directories begin at even offsets, so an odd size such as 1001 is padded to 1002.
    if (out_->Size() % 2 != 0) out_->WriteBuffer("", 1);
    // Taken after the padding, and used both to build the directory and to link it, so nothing may
    // be written in between.
    const auto offset = static_cast<uint64_t>(out_->Size());
    const std::vector<uint8_t> directory = LittleEndianDirectory(entries, offset);
    out_->WriteBuffer(directory.data(), directory.size());
    if (!Tiff().TIFFSetField(tiff, pointer, offset)) file_->RaiseError("the EXIF directory could not be linked");
  }
}

void TiffRowEncoder::Finish() {
  // Every declared row must have been written, or the file would lack part of its image.
  if (!file_ || row_ != layout_.height) throw std::logic_error("TIFF file finished before its last row");
  // Before Close, so that the pointer tags set here are in the main directory when the library
  // writes it.
  WriteExifDirectories();
  file_->Close();
  file_.reset();
  // The library moves about the stream as it writes, so the position is put back after the last
  // byte for the caller.
  out_->Seek(0, SeekOrigin::End);
}

}  // namespace talvik
