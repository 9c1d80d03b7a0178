/*
 * Turns a gathered picture into a JPEG XL file through libjxl. Encode follows the order the
 * library asks for: boxes switched on, basic info, colour, box contents, frame settings, the frame
 * itself, then the input closed and the output drained into the stream. Check turns a failed
 * library status into a raised error, and the owning pointer releases the encoder on each way out.
 */
#include "codecs/jxl/jxl_row_encoder.h"

#include <cmath>

#include "codecs/jxl/jxl_library.h"
#include "imaging/exif_block.h"
#include "imaging/size_limits.h"

namespace talvik {

namespace {

constexpr uint32_t kByteBits = 8;
// The library's efforts run from 1 (fastest) to 9; 7 is its default.
constexpr int kLeastLibraryEffort = 1;
constexpr int kMostLibraryEffort = 9;
// An EXIF box starts with the offset from its end to the TIFF header.
constexpr uint8_t kExifBoxOffset[4] = {0, 0, 0, 0};
constexpr size_t kOutputStepBytes = size_t{64} << 10;

void Check(JxlEncoderStatus status, const char* what) {
  if (status != JXL_ENC_SUCCESS) RaiseJxlError(what);
}

// Maps 0..kMaxEffort linearly onto 1..9; adding kMaxEffort / 2 before the division rounds to the
// nearest step. An effort of 0 gives 1 + 0 = 1 and kMaxEffort gives 1 + 8 = 9.
int LibraryEffort(int effort) {
  return kLeastLibraryEffort + (effort * (kMostLibraryEffort - kLeastLibraryEffort) + kMaxEffort / 2) / kMaxEffort;
}

// A null list counts as an empty one, and of several blocks of one kind only the first is written.
const MetadataBlock* FirstBlock(const std::vector<MetadataBlock>* blocks, MetadataBlock::Kind kind) {
  if (blocks == nullptr) return nullptr;
  for (const MetadataBlock& block : *blocks)
    if (block.kind == kind) return &block;
  return nullptr;
}

void AddBoxes(JxlEncoder* encoder, const std::vector<MetadataBlock>* metadata) {
  if (const MetadataBlock* exif = FirstBlock(metadata, MetadataBlock::Kind::Exif)) {
    std::vector<uint8_t> box(std::begin(kExifBoxOffset), std::end(kExifBoxOffset));
    box.insert(box.end(), exif->bytes.begin(), exif->bytes.end());
    // The last argument, JXL_FALSE, stores the box as it is rather than Brotli-compressed.
    Check(Jxl().JxlEncoderAddBox(encoder, "Exif", box.data(), box.size(), JXL_FALSE), "the EXIF box could not be added");
  }
  if (const MetadataBlock* xmp = FirstBlock(metadata, MetadataBlock::Kind::Xmp))
    Check(Jxl().JxlEncoderAddBox(encoder, "xml ", xmp->bytes.data(), xmp->bytes.size(), JXL_FALSE),
          "the XMP box could not be added");
}

}  // namespace

// Linear from 30 up: 90 gives 0.1 + 10 * 0.09 = 1.0 and 30 gives 6.4. Below that an exponential
// term is added to 6.4: 20 gives 6.4 + 2.5^2 / 6.25 = 7.4.
float JxlDistanceForQuality(int quality) {
  constexpr int kLinearFrom = 30;
  if (quality >= kLinearFrom) return 0.1F + static_cast<float>(100 - quality) * 0.09F;
  return 6.4F + std::pow(2.5F, static_cast<float>(kLinearFrom - quality) / 5.0F) / 6.25F;
}

uint32_t JxlRowEncoder::PictureChannels(const EncoderInput& input) const {
  // Only four-channel input is narrowed; grey with alpha keeps both channels.
  return input.layout.channels == kRgbaChannels && input.opaqueAlpha ? kRgbChannels : input.layout.channels;
}

void JxlRowEncoder::CheckPicture(const RowLayout& picture) const {
  // An empty picture is refused with the size error, so Encode gets at least one pixel.
  if (picture.width == 0 || picture.height == 0) RaiseImageTooLarge(picture.width, picture.height);
}

void JxlRowEncoder::Encode(std::vector<uint8_t>& pixels, const RowLayout& picture, Stream& out) {
  const JxlEncoderPtr encoder(Jxl().JxlEncoderCreate(nullptr));
  if (!encoder) throw std::bad_alloc();
  const bool alpha = picture.HasAlpha();
  const bool grey = picture.channels < kRgbChannels;
  const MetadataBlock* exif = FirstBlock(settings_.metadata, MetadataBlock::Kind::Exif);
  // The library must be told of boxes before any is added. With neither EXIF nor XMP this is
  // skipped, and AddBoxes then finds nothing to add.
  if (settings_.metadata != nullptr && (exif != nullptr || FirstBlock(settings_.metadata, MetadataBlock::Kind::Xmp)))
    Check(Jxl().JxlEncoderUseBoxes(encoder.get()), "the boxes could not be set up");

  JxlBasicInfo basic;
  Jxl().JxlEncoderInitBasicInfo(&basic);
  basic.xsize = picture.width;
  basic.ysize = picture.height;
  basic.bits_per_sample = picture.sampleBytes * kByteBits;
  basic.num_color_channels = grey ? 1 : 3;
  basic.num_extra_channels = alpha ? 1 : 0;
  basic.alpha_bits = alpha ? basic.bits_per_sample : 0;
  // Lossless coding needs the samples kept in their original colour space; otherwise the library
  // converts them to XYB, which does not give them back exactly.
  basic.uses_original_profile = settings_.lossless ? JXL_TRUE : JXL_FALSE;
  // JPEG XL readers turn the picture by the codestream's orientation, so the EXIF value has to be
  // carried over here.
  if (exif != nullptr) basic.orientation = static_cast<JxlOrientation>(ExifBlockOrientation(exif->bytes));
  Check(Jxl().JxlEncoderSetBasicInfo(encoder.get(), &basic), "the picture's header could not be set");
  // A missing profile and one with empty ICC bytes are treated alike: both end in the sRGB
  // encoding, in its grey form for grey pictures.
  if (settings_.profile != nullptr && !settings_.profile->icc.empty()) {
    Check(Jxl().JxlEncoderSetICCProfile(encoder.get(), settings_.profile->icc.data(), settings_.profile->icc.size()),
          "the colour profile could not be set");
  } else {
    JxlColorEncoding srgb;
    Jxl().JxlColorEncodingSetToSRGB(&srgb, grey ? JXL_TRUE : JXL_FALSE);
    Check(Jxl().JxlEncoderSetColorEncoding(encoder.get(), &srgb), "the colour encoding could not be set");
  }
  AddBoxes(encoder.get(), settings_.metadata);

  JxlEncoderFrameSettings* frame = Jxl().JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
  if (frame == nullptr) throw std::bad_alloc();
  if (settings_.effort != kFormatsOwnChoice)
    Check(Jxl().JxlEncoderFrameSettingsSetOption(frame, JXL_ENC_FRAME_SETTING_EFFORT, LibraryEffort(settings_.effort)),
          "the effort could not be set");
  if (settings_.lossless)
    Check(Jxl().JxlEncoderSetFrameLossless(frame, JXL_TRUE), "lossless coding could not be set");
  else
    Check(Jxl().JxlEncoderSetFrameDistance(frame, JxlDistanceForQuality(settings_.quality)), "the quality could not be set");
  const JxlPixelFormat format{picture.channels, picture.sampleBytes == 2 ? JXL_TYPE_UINT16 : JXL_TYPE_UINT8,
                              JXL_NATIVE_ENDIAN, 0};
  Check(Jxl().JxlEncoderAddImageFrame(frame, &format, pixels.data(), pixels.size()), "the picture could not be encoded");
  // Says that no frame or box follows; without it the loop below could not complete the file.
  Jxl().JxlEncoderCloseInput(encoder.get());
  // The library has copied the samples by now. Swapping with an empty vector gives the memory back
  // before the costly encoding, which clear() would not do.
  std::vector<uint8_t>().swap(pixels);

  std::vector<uint8_t> buffer(kOutputStepBytes);
  for (;;) {
    uint8_t* next = buffer.data();
    size_t available = buffer.size();
    const JxlEncoderStatus status = Jxl().JxlEncoderProcessOutput(encoder.get(), &next, &available);
    // Written before the status is looked at, because the call that reports success can also have
    // produced bytes. With 1000 of the 65536 bytes still available, 64536 are written.
    out.WriteBuffer(buffer.data(), buffer.size() - available);
    if (status == JXL_ENC_SUCCESS) return;
    if (status != JXL_ENC_NEED_MORE_OUTPUT) RaiseJxlError("the picture could not be encoded");
  }
}

}  // namespace talvik
