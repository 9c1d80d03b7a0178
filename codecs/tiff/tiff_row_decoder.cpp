#include "codecs/tiff/tiff_row_decoder.h"

#include "codecs/tiff/tiff_file.h"
#include "codecs/tiff/tiff_library_rows.h"
#include "codecs/tiff/tiff_raw_rows.h"
#include "codecs/tiff/tiff_row_converter.h"
#include "codecs/tiff/tiff_sample_layout.h"
#include "imaging/orientation.h"

namespace talvik {

namespace {

constexpr uint16_t kFirstOrientation = ORIENTATION_TOPLEFT;
constexpr uint16_t kLastOrientation = ORIENTATION_LEFTBOT;
// Profiles and packets larger than this are left out, with a warning.
constexpr uint32_t kMostBlockBytes = uint32_t{16} << 20;

// The bytes of a tag of counted bytes; empty when the file has none or too
// many.
std::vector<uint8_t> CountedBytes(TIFF* tiff, ttag_t tag, SourceInfo& info, const char* what) {
  uint32_t count = 0;
  const uint8_t* data = nullptr;
  if (Tiff().TIFFGetField(tiff, tag, &count, &data) != 1 || data == nullptr || count == 0) return {};
  if (count > kMostBlockBytes) {
    info.warnings.push_back(std::string("The file's ") + what + " is too large and was left out");
    return {};
  }
  return std::vector<uint8_t>(data, data + count);
}

// Where an ICC profile names the colour space of its data.
constexpr size_t kIccColourSpaceOffset = 16;
constexpr size_t kIccColourSpaceBytes = 4;

// Whether the profile is of the colour space the rows are in: a CMYK
// profile does not describe rows its inks were made RGB in.
bool ProfileFitsRows(const std::vector<uint8_t>& icc, const RowLayout& rows) {
  if (icc.size() < kIccColourSpaceOffset + kIccColourSpaceBytes) return false;
  const std::string space(icc.begin() + kIccColourSpaceOffset,
                          icc.begin() + kIccColourSpaceOffset + kIccColourSpaceBytes);
  const bool grey = rows.channels == kGreyChannels || rows.channels == kGreyAlphaChannels;
  return space == (grey ? "GRAY" : "RGB ");
}

}  // namespace

TiffRowDecoder::TiffRowDecoder(Stream& stream) : file_(std::make_unique<TiffFile>(stream)) {
  samples_ = std::make_unique<TiffSampleLayout>(ReadTiffSampleLayout(*file_));
  if (samples_->model == TiffColourModel::LibraryRgba)
    library_ = std::make_unique<TiffLibraryRows>(*file_, *samples_);
  else
    raw_ = std::make_unique<TiffRawRows>(*file_, *samples_);
  layout_ = TiffRowLayout(*samples_);
  if (raw_) converter_ = std::make_unique<TiffRowConverter>(*samples_);
  ReadInfo();
  TakeWarnings();
}

TiffRowDecoder::~TiffRowDecoder() = default;

void TiffRowDecoder::ReadInfo() {
  TIFF* tiff = file_->Handle();
  SourceInfo& info = Info();
  uint16_t orientation = kFirstOrientation;
  if (Tiff().TIFFGetField(tiff, TIFFTAG_ORIENTATION, &orientation) == 1 && orientation >= kFirstOrientation &&
      orientation <= kLastOrientation)
    info.orientation = orientation;
  std::vector<uint8_t> icc = CountedBytes(tiff, TIFFTAG_ICCPROFILE, info, "colour profile");
  if (!icc.empty() && !ProfileFitsRows(icc, layout_)) {
    info.warnings.push_back("The file's colour profile does not fit its colours as read and was left out");
  } else if (!icc.empty()) {
    info.colour.kind = ColourDescription::Kind::Icc;
    info.colour.icc = std::move(icc);
  }
  std::vector<uint8_t> xmp = CountedBytes(tiff, TIFFTAG_XMLPACKET, info, "XMP packet");
  if (!xmp.empty()) info.metadata.push_back(MetadataBlock{MetadataBlock::Kind::Xmp, {}, std::move(xmp)});
}

// The library's warnings become the source's, in the user's hearing.
void TiffRowDecoder::TakeWarnings() {
  const std::vector<std::string>& warnings = file_->Warnings();
  for (; warningsTaken_ < warnings.size(); ++warningsTaken_)
    Info().warnings.push_back("TIFF warning: " + warnings[warningsTaken_]);
}

uint64_t TiffRowDecoder::HeldBytes() const { return library_ ? library_->HeldBytes() : raw_->HeldBytes(); }

void TiffRowDecoder::ReadRow(uint8_t* row) {
  if (library_) {
    library_->Next(row);
  } else {
    raw_->Next();
    converter_->Convert(*raw_, row);
  }
  TakeWarnings();
}

}  // namespace talvik
