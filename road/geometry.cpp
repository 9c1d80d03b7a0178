#include "road/geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace talvik {

namespace {

// Sides and percentages past these are typing mistakes, not thumbnails; the
// raster limit refuses what they would make long before.
constexpr uint64_t kMaxGeometrySide = uint64_t{1} << 30;
constexpr double kMaxPercent = 1'000'000;

std::invalid_argument Invalid(const std::string& text, const std::string& reason) {
  return std::invalid_argument("\"" + text + "\" " + reason);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of digits; false when there is none or it is too large.
bool ParseSide(const std::string& digits, uint32_t& side) {
  if (digits.empty() || digits.size() > 10 || !std::all_of(digits.begin(), digits.end(), IsDigit)) return false;
  const uint64_t value = std::stoull(digits);
  if (value > kMaxGeometrySide) return false;
  side = static_cast<uint32_t>(value);
  return true;
}

// Digits with an optional fraction: "50", "33.5".
bool ParsePercent(const std::string& text, double& percent) {
  const size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& s) { return std::all_of(s.begin(), s.end(), IsDigit); };
  if (whole.empty() || whole.size() > 7 || !digits(whole) || !digits(fraction)) return false;
  if (point != std::string::npos && fraction.empty()) return false;
  std::string number = whole;
  if (!fraction.empty()) number.append(".").append(fraction, 0, 6);
  percent = std::stod(number);
  return percent <= kMaxPercent;
}

// Takes the flags that end the text off `body`: at most one of "!" and "^"
// and at most one of ">" and "<", in either order. Anything else stays and
// makes the size unreadable.
void TakeFlags(std::string& body, Geometry& g) {
  bool kindGiven = false;
  for (int taken = 0; taken < 2 && !body.empty(); ++taken) {
    const char flag = body.back();
    if (!kindGiven && (flag == '!' || flag == '^')) {
      g.kind = flag == '!' ? Geometry::Kind::Exact : Geometry::Kind::Cover;
      kindGiven = true;
    } else if (g.only == Geometry::Only::Any && (flag == '>' || flag == '<')) {
      g.only = flag == '>' ? Geometry::Only::Shrink : Geometry::Only::Enlarge;
    } else {
      return;
    }
    body.pop_back();
  }
}

// round(value * numerator / denominator), for positive operands. A side of
// nothing scales to nothing: a source with an empty side (a damaged file's
// header may declare one) has no ratio to keep.
uint64_t ScaledRounded(uint64_t value, uint64_t numerator, uint64_t denominator) {
  if (denominator == 0) return 0;
  return (2 * value * numerator + denominator) / (2 * denominator);
}

// Whether the geometry changes a source of this size under its ">" or "<":
// whether the size it gives keeping the ratio is smaller or larger. An exact
// size is taken side by side (ExactSide).
bool Applies(const Geometry& g, uint32_t sw, uint32_t sh) {
  if (g.only == Geometry::Only::Any) return true;
  const bool shrink = g.only == Geometry::Only::Shrink;
  switch (g.kind) {
    case Geometry::Kind::Width: return shrink ? sw > g.width : sw < g.width;
    case Geometry::Kind::Height: return shrink ? sh > g.height : sh < g.height;
    case Geometry::Kind::Percent: return shrink ? g.percent < 100 : g.percent > 100;
    case Geometry::Kind::Cover: return shrink ? (sw > g.width && sh > g.height) : (sw < g.width || sh < g.height);
    case Geometry::Kind::Exact: return true;
    case Geometry::Kind::Fit: break;
  }
  return shrink ? (sw > g.width || sh > g.height) : (sw < g.width && sh < g.height);
}

// One side of an exact size: the side asked for, or under ">" and "<" the
// source's side where that is already smaller or larger.
uint64_t ExactSide(uint32_t asked, uint32_t source, Geometry::Only only) {
  if (only == Geometry::Only::Shrink) return std::min(asked, source);
  if (only == Geometry::Only::Enlarge) return std::max(asked, source);
  return asked;
}

// The size with the width given and the height from the source's ratio.
TargetSize FromWidth(uint64_t width, uint32_t sw, uint32_t sh) { return {width, ScaledRounded(sh, width, sw)}; }
TargetSize FromHeight(uint64_t height, uint32_t sw, uint32_t sh) { return {ScaledRounded(sw, height, sh), height}; }

}  // namespace

Geometry ParseGeometry(const std::string& text) {
  if (text.find('-') != std::string::npos) throw Invalid(text, "has a negative size");
  Geometry g;
  std::string body = text;
  TakeFlags(body, g);
  const std::string forms = "is not a geometry (WxH, W, xH, WxH!, WxH^, WxH>, WxH<, N%)";
  if (!body.empty() && body.back() == '%') {
    body.pop_back();
    if (g.kind != Geometry::Kind::Fit || !ParsePercent(body, g.percent)) throw Invalid(text, forms);
    if (g.percent <= 0) throw Invalid(text, "scales to nothing");
    g.kind = Geometry::Kind::Percent;
    return g;
  }
  const size_t x = body.find_first_of("xX");
  const std::string widthText = body.substr(0, x);
  const std::string heightText = x == std::string::npos ? "" : body.substr(x + 1);
  const bool hasWidth = !widthText.empty();
  const bool hasHeight = !heightText.empty();
  if ((!hasWidth && !hasHeight) || (hasWidth && !ParseSide(widthText, g.width)) ||
      (hasHeight && !ParseSide(heightText, g.height)))
    throw Invalid(text, forms);
  if ((hasWidth && g.width == 0) || (hasHeight && g.height == 0)) throw Invalid(text, "has a zero size");
  const bool bothSides = hasWidth && hasHeight;
  if (g.kind != Geometry::Kind::Fit && !bothSides) throw Invalid(text, "needs a width and a height before ! or ^");
  if (g.kind == Geometry::Kind::Fit && !bothSides) g.kind = hasWidth ? Geometry::Kind::Width : Geometry::Kind::Height;
  return g;
}

Geometry GeometryOfBox(uint32_t width, uint32_t height, Fit fit) {
  Geometry g;
  g.width = width;
  g.height = height;
  if (width == 0 && height == 0) {
    g.kind = Geometry::Kind::Percent;
  } else if (height == 0) {
    g.kind = Geometry::Kind::Width;
  } else if (width == 0) {
    g.kind = Geometry::Kind::Height;
  } else {
    switch (fit) {
      case Fit::Inside:
      case Fit::Contain: g.kind = Geometry::Kind::Fit; break;
      case Fit::Outside:
      case Fit::Cover: g.kind = Geometry::Kind::Cover; break;
      case Fit::Fill: g.kind = Geometry::Kind::Exact; break;
    }
  }
  return g;
}

TargetSize SizeForGeometry(const Geometry& g, uint32_t sw, uint32_t sh) {
  TargetSize size{sw, sh};
  if (Applies(g, sw, sh)) {
    // Whether the width is the tighter side: width / sw <= height / sh.
    const bool widthTighter = uint64_t{g.width} * sh <= uint64_t{g.height} * sw;
    switch (g.kind) {
      case Geometry::Kind::Fit: size = widthTighter ? FromWidth(g.width, sw, sh) : FromHeight(g.height, sw, sh); break;
      case Geometry::Kind::Cover: size = widthTighter ? FromHeight(g.height, sw, sh) : FromWidth(g.width, sw, sh); break;
      case Geometry::Kind::Width: size = FromWidth(g.width, sw, sh); break;
      case Geometry::Kind::Height: size = FromHeight(g.height, sw, sh); break;
      case Geometry::Kind::Exact:
        size = {ExactSide(g.width, sw, g.only), ExactSide(g.height, sh, g.only)};
        break;
      case Geometry::Kind::Percent:
        size = {static_cast<uint64_t>(std::llround(sw * g.percent / 100)),
                static_cast<uint64_t>(std::llround(sh * g.percent / 100))};
        break;
    }
  }
  return {std::max<uint64_t>(size.width, 1), std::max<uint64_t>(size.height, 1)};
}

}  // namespace talvik
