// The plan of one file's road, made from its source's header before
// anything is decoded and then followed by the decode: the result's format
// and size, checked against what the format holds; the orientation the rows
// are turned by; the scale the decoder may shrink to; and the memory the
// road will hold at its peak, by which talvik-batch shares memory among its
// jobs (road/memory_estimate.h).
#pragma once

#include <cstdint>
#include <optional>

#include "codecs/format_description.h"
#include "road/framing.h"
#include "road/geometry.h"
#include "road/resize_request.h"
#include "road/source_file.h"

namespace talvik {

struct FilePlan {
  const FormatDescription* resultFormat = nullptr;
  // The source file's bytes.
  uint64_t sourceBytes = 0;
  // The bytes of one of the result's samples: 2 for a 16-bit result.
  uint32_t resultSampleBytes = 1;
  // The EXIF orientation (1 to 8) the resampling road turns the rows by.
  int orientation = 1;
  // The result's size, upright; none where the window's sides hold no
  // number: the road refuses them once the source is loaded.
  std::optional<TargetSize> size;
  // The resampling road: the box of the upright source it reads (the whole
  // source, or what --crop and a cover crop keep of it), in its pixels;
  // the size that box is resampled to, upright; and where that picture
  // lies in the result (all of it, but for a padded one). A smart crop
  // resamples the box to a picture that covers the result and cuts the
  // result out of it where its content says, once it is made.
  PixelBox window;
  TargetSize picture;
  PixelBox pictureAt;
  bool smartCrop = false;
  // The thumbnail road: the frames of an animated source, and whether the
  // result keeps them (its format holds frames, and --first-frame was not
  // asked); an animation is framed by its canvas, as stored. An animation
  // kept may have only as many frames times canvas pixels as its file's
  // bytes could fill ("Image too large for its file").
  uint32_t frameCount = 1;
  bool animated = false;
  // The resampling road: the least size the decoder may shrink the stored
  // picture to while decoding (ImageSource::ShrinkWhileDecoding); the
  // stored size where it may not shrink at all.
  uint64_t leastDecodedWidth = 0;
  uint64_t leastDecodedHeight = 0;
  // What the road holds at its peak, roughly and at most.
  uint64_t memoryBytes = 0;
  // Threads the resampling road may use besides the caller's, granted
  // before the decode (0: none), and what it holds for each of them beside
  // memoryBytes (0 where it uses none). The result is the same either way.
  unsigned helperThreads = 0;
  uint64_t bytesPerHelper = 0;
  // The most helper threads the road would use (0 on the window's road).
  unsigned mostHelpers = 0;
};

// The most threads a road uses besides the caller's: one hands the
// result's rows to the colour step and the encoder, the others decode.
inline constexpr unsigned kMostHelperThreads = 3;
// The fewest result pixels a thread of their own hands on: for smaller
// results the encoder's work is less than starting and joining a thread
// (tens of microseconds), so they are encoded by the caller's.
inline constexpr uint64_t kLeastPixelsHandedOn = uint64_t{1} << 16;

// The plan for the request's source. Raises "Unknown picture extension" for
// an output format the build cannot write and "Too large for <format> (W x
// H)" for a result past what the format holds, "<format> holds no 16-bit
// samples" for a 16-bit depth in another format and "Unknown depth" for it
// in the window's road; the resampling road also
// refuses the sides when they hold no number (EConvertError) and a result
// the raster limit could not hold ("Image too large (W x H)").
FilePlan PlanFile(const ResizeRequest& request, SourceFile& source);

// The stored (not upright) size of a planned result.
TargetSize StoredSizeOf(const FilePlan& plan);
// The stored size of the picture the resampler makes.
TargetSize StoredPictureSizeOf(const FilePlan& plan);

}  // namespace talvik
