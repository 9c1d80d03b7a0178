// What the per-file road is asked to do with one file.
#pragma once

#include <optional>
#include <string>

#include "codecs/jpeg/jpeg_constants.h"
#include "imaging/resample/resample_filter.h"
#include "road/file_type.h"
#include "road/geometry.h"

namespace talvik {

// The bit depth of a result, in the order of the window's depth radio group.
enum class DepthChoice {
  Depth24 = 0,
  Depth32 = 1,
  Auto = 2,  // the source's own depth, 32 bits when it has an alpha channel
};

// The depth at an index of the depth radio group; raises "Unknown depth" for
// an index outside it.
DepthChoice DepthChoiceAtIndex(int index);

struct ResizeRequest {
  std::string sourcePath;  // the folder followed by the entry (UTF-8)
  std::string entry;       // the list entry: a separator and the file's name
  FileType outputType = FileType::Png;
  std::string widthText = "1";   // a number; 0 or less keeps the source's width
  std::string heightText = "1";  // likewise for the height
  DepthChoice depth = DepthChoice::Auto;
  std::string newName;  // optional new base name
  int jpegQuality = kDefaultJpegQuality;
  // A thumbnail's size; when set it replaces the size texts.
  std::optional<Geometry> geometry;
  // Nearest is the window's centre sampling; every other filter resamples.
  ResampleFilter filter = ResampleFilter::Nearest;
  // With a geometry: turn JPEG files upright by their EXIF orientation.
  bool applyOrientation = true;
  // With a geometry: resample in linear light (see ResampleOptions).
  bool linearLight = false;
};

// Whether the request takes the resampling road (a geometry, or a filter
// other than the window's centre sampling) instead of the window's.
bool UsesResampling(const ResizeRequest& request);

// The side a size text asks for: its number when above 0, the source's side
// otherwise. Raises EConvertError when the text is not a number.
int SideFromText(const std::string& text, int sourceSide);

}  // namespace talvik
