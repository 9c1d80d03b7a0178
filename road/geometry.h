// The size a thumbnail is made at, given as the geometry text that command-line
// image tools share: "800x600" fits inside, "800" or "800x" sets the width,
// "x600" the height, "800x600!" is exact, "800x600^" covers, a trailing ">"
// only shrinks and "<" only enlarges, "50%" scales both sides. "X" may stand
// for "x".
//
// A size may end in one of "!" and "^" together with one of ">" and "<", in
// either order ("800x600!>" or "800x600>!"):
// - "!>": each side larger than asked is made the side asked for, a side
//   already within it keeps the source's ("100x100!>" makes 200 x 50 into
//   100 x 50); "!<": each side smaller than asked is made the side asked for.
// - "^>": covers only when that shrinks the picture, that is when both of its
//   sides are larger than asked; "^<": covers only when that enlarges it,
//   when either side is smaller than asked. Otherwise the source keeps its size.
// ">" and "<" also follow a percentage ("50%>"). Any other pair, a flag given
// twice, or "!" and "^" on one side alone is refused.
#pragma once

#include <cstdint>
#include <string>

namespace talvik {

struct Geometry {
  enum class Kind {
    Fit,      // inside width x height, keeping the aspect ratio
    Width,    // the width given, the height from the ratio
    Height,   // the height given, the width from the ratio
    Exact,    // width x height, whatever the ratio
    Cover,    // the smallest size that covers width x height, keeping the ratio
    Percent,  // both sides scaled by percent / 100
  };
  // Whether the geometry applies to every source, or only to those it shrinks
  // (">": a source already inside keeps its size) or enlarges ("<").
  enum class Only { Any, Shrink, Enlarge };

  Kind kind = Kind::Fit;
  Only only = Only::Any;
  uint32_t width = 0;
  uint32_t height = 0;
  double percent = 100;
};

struct TargetSize {
  uint64_t width = 0;
  uint64_t height = 0;
};

// How a result is fitted to a box given by both its sides: the whole
// picture inside the box, the smallest size that covers it (no side
// shorter than the box's), exactly the box, whatever the ratio; or exactly
// the box, covered and cut to it, or fitted inside and padded (the road's
// framing does the cutting and the padding: road/framing.h).
enum class Fit { Inside, Outside, Fill, Cover, Contain };

// The geometry of a box, as --width and --height give it: both sides fit
// as `fit` says; one side (the other 0) sets that side and keeps the ratio;
// no side (both 0) keeps the source's size.
Geometry GeometryOfBox(uint32_t width, uint32_t height, Fit fit);

// Parses a geometry. Raises std::invalid_argument with a one-line reason when
// the text is malformed or names a zero or negative size.
Geometry ParseGeometry(const std::string& text);

// The size a source of sourceWidth x sourceHeight is made at: sides rounded
// to the nearest integer, and at least 1. A side derived from an empty
// source side (0) is 1; the resampler then refuses the empty source.
TargetSize SizeForGeometry(const Geometry& geometry, uint32_t sourceWidth, uint32_t sourceHeight);

}  // namespace talvik
