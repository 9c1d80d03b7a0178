// What the per-file road is asked to do with one file.
#pragma once

#include <string>

#include "codecs/jpeg/jpeg_constants.h"
#include "road/file_type.h"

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
};

}  // namespace talvik
