// What the per-file road is asked to do with one file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "codecs/format_description.h"
#include "imaging/encode_settings.h"
#include "imaging/resample/resample_filter.h"
#include "imaging/stream.h"
#include "road/background.h"
#include "road/file_type.h"
#include "road/framing.h"
#include "road/geometry.h"

namespace talvik {

// The bit depth of a result, in the order of the window's depth radio group.
enum class DepthChoice {
  Depth24 = 0,
  Depth32 = 1,
  Auto = 2,  // the source's own depth, 32 bits when it has an alpha channel
  // Thumbnails only, not in the window's group: 16 bits a sample, the
  // channels as Auto gives them, for formats that keep such samples.
  Depth16 = 3,
};

// The depth at an index of the depth radio group; raises "Unknown depth" for
// an index outside it (Depth16 is none of its buttons).
DepthChoice DepthChoiceAtIndex(int index);

// A side of the result as the window's edit or talvik-batch's --width and
// --height give it: a number, whose value 0 or less keeps the source's side,
// or the text of an edit that holds no number. Such a text is refused when
// the side is needed, after the source is loaded, as the window refuses it.
class SideChoice {
public:
  SideChoice(int value = 1) : value_(value) {}  // NOLINT: a number is a side
  // The edit's text read as a signed 32-bit decimal integer, once.
  static SideChoice FromText(const std::string& text);

  bool IsNumber() const { return valid_; }
  // Raises EConvertError "\"<text>\" is an invalid integer" when the edit
  // held no number.
  void CheckNumber() const;
  // The side for a source of sourceSide; raises as CheckNumber does.
  int For(int sourceSide) const;

private:
  int value_ = 1;
  bool valid_ = true;
  std::string text_;
};

// Thumbnail mode's choices of how results are encoded and what they carry
// besides their pixels; the window's road takes none of them.
struct ThumbnailChoices {
  // JPEG.
  bool progressive = false;
  ChromaSubsampling subsampling = ChromaSubsampling::Auto;
  // WebP and AVIF.
  bool lossless = false;
  // Every format that has a speed and size trade-off (EncodeSettings).
  int effort = kFormatsOwnChoice;
  // PNG.
  int pngLevel = kFormatsOwnChoice;
  // Write the source's own ICC profile instead of converting to sRGB.
  bool keepProfile = false;
  // Write no metadata and no profile.
  bool strip = false;
  // A warning about the source (a repair by its decoder) fails the file.
  bool strict = false;
};

struct ResizeRequest {
  std::string sourcePath;  // the folder followed by the entry (UTF-8)
  std::string entry;       // the list entry: a separator and the file's name
  // The source's bytes, read from here instead of from the file at
  // sourcePath when set (standard input, held in memory); read once.
  std::shared_ptr<Stream> sourceStream;
  // The result's format; null: the source's own, or PNG when the source's
  // format cannot be written.
  const FormatDescription* outputFormat = nullptr;
  // How the source's format is found: by the extension of its name, as the
  // window opens files, or by its first bytes whatever its name.
  bool recogniseByContent = false;
  SideChoice width;   // 0 or less keeps the source's width
  SideChoice height;  // likewise for the height
  DepthChoice depth = DepthChoice::Auto;
  std::string newName;  // optional new base name
  int quality = kDefaultQuality;  // of lossy results
  // A thumbnail's size; when set it replaces the sides.
  std::optional<Geometry> geometry;
  // Nearest is the window's centre sampling; every other filter resamples.
  ResampleFilter filter = ResampleFilter::Nearest;
  // The filter is the default one, which a shrinking thumbnail replaces
  // with the box filter for flat art (see FilterChoice).
  bool filterByContent = false;
  // With a geometry: turn JPEG files upright by their EXIF orientation.
  bool applyOrientation = true;
  // With a geometry: resample in linear light (see ResampleOptions).
  bool linearLight = false;
  // With a geometry: how the result is encoded and what it carries.
  ThumbnailChoices thumbnail;
  // With a geometry: a box of the upright source, in its pixels, that the
  // road takes instead of the whole source, before resizing.
  std::optional<PixelBox> crop;
  // With a geometry of both sides: the result is cut to the box (Cover,
  // from a covering geometry) or padded to it (Contain, from a fitting
  // one), by `gravity`.
  BoxFit boxFit = BoxFit::None;
  Gravity gravity = Gravity::Centre;
  // With a geometry: the colour of the padding, and what transparent
  // pixels are laid over where the result keeps no alpha; none: transparent
  // padding, and the default of BackgroundOf (road/background.h).
  std::optional<Colour8> background;
  // With a geometry: an animated source gives a still result of its first
  // frame, even where the result's format holds frames.
  bool firstFrame = false;
};

// The format the result is written in, for a source of sourceFormat.
const FormatDescription& ResultFormat(const ResizeRequest& request, const FormatDescription& sourceFormat);

// What the request asks of the result's encoder.
EncodeSettings EncodeSettingsOf(const ResizeRequest& request);

// Whether the request takes the resampling road (a geometry, or a filter
// other than the window's centre sampling) instead of the window's.
bool UsesResampling(const ResizeRequest& request);

}  // namespace talvik
