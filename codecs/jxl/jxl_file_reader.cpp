#include "codecs/jxl/jxl_file_reader.h"

#include <cstring>

#include "imaging/exception.h"
#include "imaging/exif_block.h"
#include "imaging/image_handler.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

// A box's content is read in steps of this many bytes, and the file in
// pieces of as many.
constexpr size_t kBoxStepBytes = size_t{64} << 10;
constexpr size_t kPieceBytes = size_t{64} << 10;
// The most of the file the library may ask to be kept at once before it
// goes on (a header with its colour profile, a frame's table of contents).
constexpr size_t kMostUntakenBytes = size_t{32} << 20;
// The container's signature box is the longest mark of the format.
constexpr size_t kJxlSignatureBytes = 12;
constexpr const char* kMetadataPastLimit = kMetadataPastLimitWarning;

void Check(JxlDecoderStatus status, const char* what) {
  if (status != JXL_DEC_SUCCESS) RaiseJxlError(what);
}

// The file handed to the library a piece at a time.
class JxlInput {
public:
  explicit JxlInput(Stream& stream) : stream_(stream) {}

  // After the library asked for more: keeps what it has not taken, adds the
  // next piece, and gives it all to it (closing the input at the file's
  // end). False when the file has nothing more.
  bool Feed(JxlDecoder* decoder) {
    const size_t untaken = given_ ? Jxl().JxlDecoderReleaseInput(decoder) : 0;
    if (ended_) return false;
    buffer_.erase(buffer_.begin(), buffer_.end() - static_cast<std::ptrdiff_t>(untaken));
    if (buffer_.size() > kMostUntakenBytes) RaiseJxlError("a part of the file is too large to take at once");
    const size_t kept = buffer_.size();
    buffer_.resize(kept + kPieceBytes);
    const size_t read = stream_.Read(buffer_.data() + kept, kPieceBytes);
    buffer_.resize(kept + read);
    ended_ = read < kPieceBytes;
    Check(Jxl().JxlDecoderSetInput(decoder, buffer_.data(), buffer_.size()), "the file could not be read");
    given_ = true;
    if (ended_) Jxl().JxlDecoderCloseInput(decoder);
    return true;
  }

private:
  Stream& stream_;
  std::vector<uint8_t> buffer_;
  bool given_ = false;
  bool ended_ = false;
};

JxlDecoderPtr NewDecoder(int events) {
  JxlDecoderPtr decoder(Jxl().JxlDecoderCreate(nullptr));
  if (!decoder) throw std::bad_alloc();
  Check(Jxl().JxlDecoderSubscribeEvents(decoder.get(), events), "the decoder could not be set up");
  // The road turns the rows by the orientation itself (or keeps them, as
  // asked), as for the other formats.
  Check(Jxl().JxlDecoderSetKeepOrientation(decoder.get(), JXL_TRUE), "the decoder could not be set up");
  Check(Jxl().JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE), "the decoder could not be set up");
  return decoder;
}

// The colours of the samples as decoded: sRGB said as such, anything else
// as the library's ICC profile of it.
ColourDescription ColourOf(JxlDecoder* decoder, std::vector<std::string>& warnings) {
  ColourDescription colour;
  JxlColorEncoding encoding{};
  if (Jxl().JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &encoding) ==
          JXL_DEC_SUCCESS &&
      encoding.white_point == JXL_WHITE_POINT_D65 && encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB &&
      (encoding.color_space == JXL_COLOR_SPACE_GRAY ||
       (encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.primaries == JXL_PRIMARIES_SRGB))) {
    colour.kind = ColourDescription::Kind::Srgb;
    return colour;
  }
  size_t size = 0;
  if (Jxl().JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS ||
      size == 0)
    return colour;
  if (size > kMaxProfileBytes) {
    warnings.emplace_back("the colour profile is damaged; it is ignored");
    return colour;
  }
  colour.icc.resize(size);
  if (Jxl().JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, colour.icc.data(), size) !=
      JXL_DEC_SUCCESS) {
    colour.icc.clear();
    return colour;
  }
  colour.kind = ColourDescription::Kind::Icc;
  return colour;
}

// Gathers the content of the EXIF and XMP boxes the decoder meets, within
// the metadata limit.
class BoxGatherer {
public:
  BoxGatherer(JxlDecoder* decoder, JxlHeader& header) : decoder_(decoder), header_(header) {}

  void Start() {
    Finish();
    JxlBoxType type;
    if (Jxl().JxlDecoderGetBoxType(decoder_, type, JXL_TRUE) != JXL_DEC_SUCCESS) return;
    if (std::memcmp(type, "Exif", 4) == 0)
      kind_ = MetadataBlock::Kind::Exif;
    else if (std::memcmp(type, "xml ", 4) == 0)
      kind_ = MetadataBlock::Kind::Xmp;
    else
      return;
    gathering_ = true;
    content_.clear();
    GiveRoom();
  }

  // The box's content outgrew its buffer.
  void More() {
    if (!gathering_) return;
    const size_t left = Jxl().JxlDecoderReleaseBoxBuffer(decoder_);
    content_.resize(content_.size() - left);
    if (kept_ + content_.size() >= kMaxSourceMetadataBytes) {
      Drop();
      return;
    }
    GiveRoom();
  }

  // The box ended (another event came).
  void Finish() {
    if (!gathering_) return;
    const size_t left = Jxl().JxlDecoderReleaseBoxBuffer(decoder_);
    content_.resize(content_.size() - left);
    gathering_ = false;
    if (kind_ == MetadataBlock::Kind::Exif) content_ = ExifTiffPart(content_);
    if (content_.empty()) return;
    kept_ += content_.size();
    header_.metadata.push_back(MetadataBlock{kind_, {}, std::move(content_)});
  }

private:
  void GiveRoom() {
    const size_t filled = content_.size();
    content_.resize(filled + kBoxStepBytes);
    if (Jxl().JxlDecoderSetBoxBuffer(decoder_, content_.data() + filled, kBoxStepBytes) != JXL_DEC_SUCCESS) Drop();
  }

  void Drop() {
    gathering_ = false;
    content_.clear();
    content_.shrink_to_fit();
    header_.warnings.emplace_back(kMetadataPastLimit);
  }

  JxlDecoder* decoder_;
  JxlHeader& header_;
  bool gathering_ = false;
  MetadataBlock::Kind kind_ = MetadataBlock::Kind::Exif;
  std::vector<uint8_t> content_;
  size_t kept_ = 0;
};

}  // namespace

void RaiseJxlError(const std::string& reason) { throw ImageException("JPEG XL error: " + reason); }

JxlHeader ReadJxlHeader(Stream& file) {
  uint8_t head[kJxlSignatureBytes] = {};
  const int64_t start = file.Position();
  const size_t read = file.Read(head, sizeof head);
  file.SetPosition(start);
  const JxlSignature signature = Jxl().JxlSignatureCheck(head, read);
  if (signature != JXL_SIG_CODESTREAM && signature != JXL_SIG_CONTAINER) RaiseWrongImageFormat();
  JxlHeader header;
  const JxlDecoderPtr decoder = NewDecoder(JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_BOX);
  JxlInput input(file);
  Check(Jxl().JxlDecoderSetDecompressBoxes(decoder.get(), JXL_TRUE), "the decoder could not be set up");
  BoxGatherer boxes(decoder.get(), header);
  bool basic = false;
  bool colour = false;
  for (;;) {
    const JxlDecoderStatus status = Jxl().JxlDecoderProcessInput(decoder.get());
    if (status == JXL_DEC_BOX_NEED_MORE_OUTPUT) {
      boxes.More();
      continue;
    }
    // A box being gathered goes on across the pieces of the file.
    if (status == JXL_DEC_NEED_MORE_INPUT && input.Feed(decoder.get())) continue;
    boxes.Finish();
    if (status == JXL_DEC_BASIC_INFO) {
      Check(Jxl().JxlDecoderGetBasicInfo(decoder.get(), &header.basic), "the header could not be read");
      basic = true;
    } else if (status == JXL_DEC_COLOR_ENCODING) {
      header.colour = ColourOf(decoder.get(), header.warnings);
      colour = true;
    } else if (status == JXL_DEC_BOX) {
      boxes.Start();
    } else if (status == JXL_DEC_SUCCESS) {
      break;
    } else if (status == JXL_DEC_NEED_MORE_INPUT) {
      // The boxes after a codestream cut short are lost, not the picture.
      if (basic && colour) break;
      RaiseJxlError("the file ends before its header does");
    } else {
      RaiseJxlError(basic ? "the file's colour profile could not be read" : "the file's header could not be read");
    }
  }
  if (!basic || !colour) RaiseJxlError("the file's header could not be read");
  return header;
}

void DecodeJxlPixels(Stream& file, int64_t start, const JxlPixelFormat& format, std::vector<uint8_t>& pixels) {
  file.SetPosition(start);
  const JxlDecoderPtr decoder = NewDecoder(JXL_DEC_FULL_IMAGE);
  JxlInput input(file);
  for (;;) {
    switch (Jxl().JxlDecoderProcessInput(decoder.get())) {
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
        size_t size = 0;
        Check(Jxl().JxlDecoderImageOutBufferSize(decoder.get(), &format, &size), "the picture's size could not be read");
        if (size != pixels.size()) RaiseJxlError("the picture's frame is not the size of its canvas");
        Check(Jxl().JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.data(), pixels.size()),
              "the picture could not be decoded");
        break;
      }
      case JXL_DEC_FULL_IMAGE: return;  // the first frame: later ones are not decoded
      case JXL_DEC_NEED_MORE_INPUT:
        if (!input.Feed(decoder.get())) RaiseJxlError("the file ends before its picture does");
        break;
      case JXL_DEC_SUCCESS: RaiseJxlError("the file holds no picture");
      default: RaiseJxlError("the picture could not be decoded");
    }
  }
}

}  // namespace talvik
